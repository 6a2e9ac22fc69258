// The real table, in-process and headless: the game's scenes on an app with a temporary data
// folder, so a test can set the table up by hand and step it frame by frame.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/App.h"
#include "support/TestSupport.h"

namespace bt::game {
class GameManager;
class ScoreManager;
class TapManager;
}  // namespace bt::game

namespace bt::test {

class TableFixture {
public:
    // Where the table is when the fixture hands it over: past the start screen, as a returning
    // player finds it (the start purse was granted on an earlier run), or on the start screen.
    enum class Start { Playing, StartScreen };

    explicit TableFixture(uint64_t seed = 7, double fps = 60, Start start = Start::Playing);
    ~TableFixture();

    App& app() { return *app_; }
    game::GameManager& gm();
    game::ScoreManager& score();
    game::TapManager& taps();

    void Frame();
    void Frames(int n);
    void RunFor(double seconds);  // frames until that much more game time has passed
    double Time() const;

    // Sets the purse label, the purse's only store.
    void SetPurse(int coins);
    int Purse();
    // Takes every coin off the table, so nothing is won or lost behind a test's back.
    void ClearTable();
    // A tap at a top-left screen pixel, as the headless runner gives it.
    void Tap(float x, float y);
    // The screen point (top-left pixels) of the middle of the tap zone.
    glm::vec2 TapZonePoint();
    int Logged(const std::string& text) const;

private:
    TempDir dir_;
    std::unique_ptr<App> app_;
    double fps_;
    uint64_t frame_ = 0;
};

}  // namespace bt::test
