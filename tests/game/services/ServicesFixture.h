// The real game in-process and headless, for the services: the first scene loads "MainGame" and
// the test steps frames by hand. The app's services may be the test's own (a fake ad client).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/platform/App.h"
#include "game/progression/ScoreManager.h"
#include "game/startup/Game.h"
#include "support/TestSupport.h"

namespace bt::test {

class ServicesGame {
public:
    // `services` null: the headless ones, with the scripted stand-in ad client.
    explicit ServicesGame(std::unique_ptr<AppServices> services = nullptr, bool developerTools = false) {
        App::Options o = TestAppOptions(dir_.path());
        o.developerTools = developerTools;
        app_ = std::make_unique<App>(o, nullptr, std::move(services));
        app_->clock.SetDevice(LocalDateTime::ParseIso("2026-12-23T10:00:00").value());
        game::RegisterScenes(*app_);
        app_->LoadSceneNow(game::kFirstScene);
        for (int i = 0; i < 300 && app_->SceneName() != game::kMainScene; ++i) Frame();
        if (app_->SceneName() != game::kMainScene) throw std::runtime_error("the table scene never loaded");
        Frame();  // the table's Start, and the ad façade's
    }
    ~ServicesGame() { app_->Shutdown(); }

    App& app() { return *app_; }
    const TempDir& dir() const { return dir_; }
    void Frame() { app_->FixedFrame(++frame_, 60); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    int Purse() { return game::ScoreManager::instance->GetCoinsCount(); }
    void SetPurse(int coins) { game::ScoreManager::instance->CoinsCount->text = std::to_string(coins); }
    size_t Logged(const std::string& text) const { return app_->log.Count(text); }
    bool Shown(const std::string& name) const {
        GameObject* o = app_->scene().Find(name);
        return o && o->ActiveInHierarchy();
    }
    // The headless services' scripted ad client.
    StandInAdClient& Ads() { return dynamic_cast<HeadlessAppServices&>(app_->Services()).AdStandIn(); }

private:
    TempDir dir_;
    std::unique_ptr<App> app_;
    uint64_t frame_ = 0;
};

}  // namespace bt::test
