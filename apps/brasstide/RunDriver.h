// What drives a run besides the player: the script's timed commands, autoplay taps and bell
// presses, the same for a headless run, a window and a screenshot run. Commands run before the first frame at or
// after their time; dumps they ask for are written after that frame. A recorder, when there is
// one, hears of every command and frame; a series writer of every frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "apps/brasstide/Script.h"
#include "engine/core/Random.h"

namespace bt {
class App;
}

namespace bt::runner {

struct RunOptions;
class Recorder;
class SeriesWriter;

// The script of a run (empty without --script); nullopt with *error on a bad file or line.
std::optional<ParsedScript> LoadRunScript(const RunOptions& options, std::string* error);

// A tap as a quick finger does it: down this frame, up on the next; top-left screen pixels.
void Tap(App& app, glm::vec2 topLeft);

class RunDriver {
public:
    RunDriver(App& app, ParsedScript script, double autoplayRate, bool bell, uint64_t seed);

    void SetRecorder(Recorder* recorder) { recorder_ = recorder; }
    void SetSeries(SeriesWriter* series) { series_ = series; }
    // Plays the stand-in ad network (which must be scripted) as its simulation does, but in game
    // time and through commands, so a recorded window session keeps the network's answers.
    void SetAnswerAds(bool on) { answerAds_ = on; }

    // Runs what is due by game time t (the coming frame's), in script order, then autoplay taps,
    // then a press of the bell when it is charged and the run asked for that.
    void BeforeFrame(double t);
    // Writes the dumps the commands of this frame asked for; `fixed`: the frame was a fixed-rate one.
    void AfterFrame(bool fixed = false);
    // Runs one command now (a replay's recorded commands too); `text` is what a recording keeps.
    void Execute(const CommandBody& command, const std::string& text);

private:
    void AnswerAd(const AdCommand& c);
    void AnswerAdsDue(double t);

    App& app_;
    ParsedScript script_;
    size_t next_ = 0;
    double autoplay_;
    bool bell_;
    uint64_t autoplayTaps_ = 0;
    Random random_;
    std::vector<std::string> dumps_;
    Recorder* recorder_ = nullptr;
    SeriesWriter* series_ = nullptr;
    bool answerAds_ = false;
    struct AdWait {
        double loadSince = -1, showSince = -1, openSince = -1;  // game times, -1: none under way
        int shows = 0;
        bool paid = false;
    };
    AdWait adWaits_[3];  // by AdFormat
};

}  // namespace bt::runner
