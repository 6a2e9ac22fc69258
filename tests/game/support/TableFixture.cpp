/*
 * Runs the real game headless for the table tests. The constructor loads the first scene, steps
 * frames until the loader has handed over to the table and, if asked, presses on past the start
 * screen. After that the helpers all work on that one App, looking the managers up on each call
 * and throwing if one is absent. Time moves through Frame, which the other stepping helpers call.
 */
#include "tests/game/support/TableFixture.h"

#include <stdexcept>

#include "engine/platform/DataFolder.h"
#include "game/menus/ButtonActionsScript.h"
#include "game/progression/ScoreManager.h"
#include "game/startup/Game.h"
#include "game/table/CoinBase.h"
#include "game/table/GameManager.h"
#include "game/table/TapManager.h"

namespace bt::test {

TableFixture::TableFixture(uint64_t seed, double fps, Start start) : fps_(fps) {
    App::Options o = TestAppOptions(dir_.path());
    o.seed = seed;
    app_ = std::make_unique<App>(o);
    app_->clock.SetDevice(LocalDateTime::ParseIso("2026-12-23T10:00:00").value());
    game::RegisterScenes(*app_);
    app_->LoadSceneNow(game::kFirstScene);
    // The loader shows its screen for a second, then hands over to the table.
    for (int i = 0; i < 300 && app_->SceneName() != game::kMainScene; ++i) Frame();
    if (app_->SceneName() != game::kMainScene) throw std::runtime_error("the table scene never loaded");
    Frame();
    if (start == Start::Playing) {
        auto* switcher = app_->scene().FindObjectOfType<game::ButtonActionsScript>();
        if (!switcher) throw std::runtime_error("no panel switcher");
        // Must be set before the button runs, so that it finds a returning player and not a first
        // run.
        app_->settings().SetString("OnceOnly", "true");
        switcher->StartUIPanelButton();
    }
}

TableFixture::~TableFixture() { app_->Shutdown(); }

game::GameManager& TableFixture::gm() {
    auto* g = game::GameManager::instance;
    if (!g) throw std::runtime_error("no GameManager");
    return *g;
}

game::ScoreManager& TableFixture::score() {
    auto* s = app_->scene().FindObjectOfType<game::ScoreManager>();
    if (!s) throw std::runtime_error("no ScoreManager");
    return *s;
}

game::TapManager& TableFixture::taps() {
    auto* t = app_->scene().FindObjectOfType<game::TapManager>();
    if (!t) throw std::runtime_error("no TapManager");
    return *t;
}

// Counts up first, so frames are numbered from 1, the loading frames included.
void TableFixture::Frame() { app_->FixedFrame(++frame_, fps_); }

void TableFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void TableFixture::RunFor(double seconds) {
    // The small slack absorbs rounding: one second at 60 frames a second stays 60 frames and does
    // not become 61.
    const double end = Time() + seconds - 1e-9;
    while (Time() < end) Frame();
}

double TableFixture::Time() const { return app_->clock.Time(); }

void TableFixture::SetPurse(int coins) { score().CoinsCount->text = std::to_string(coins); }

int TableFixture::Purse() { return score().GetCoinsCount(); }

void TableFixture::ClearTable() {
    for (game::CoinBase* c : gm().Coins()) {
        // Off the manager's list before it is destroyed, so the list never holds a dead coin.
        gm().RemoveCoin(c);
        app_->scene().Destroy(c->gameObject());
    }
    Frame();
}

void TableFixture::Tap(float x, float y) {
    // Input counts y from the bottom: 200 on a screen 1136 high becomes 936.
    glm::vec2 p{x, static_cast<float>(app_->ScreenHeight()) - y};
    app_->input().PointerDown(p);
    app_->input().PointerUp(p);
}

glm::vec2 TableFixture::TapZonePoint() {
    auto p = game::TapZoneCentre(*app_);
    if (!p) throw std::runtime_error("no tap zone or camera");
    return *p;
}

int TableFixture::Logged(const std::string& text) const { return app_->log.Count(text); }

}  // namespace bt::test
