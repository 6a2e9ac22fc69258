// The real table on a data folder the test owns, so that one table can save and the next one,
// on the same folder, restore. The table is started (restore done) but no physics step has run
// when the constructor returns, so restored coins are exactly where the file put them.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/platform/App.h"
#include "game/persistence/ReadWriteDataManager.h"
#include "game/progression/ScoreManager.h"
#include "game/startup/Game.h"
#include "game/table/CoinBase.h"
#include "game/table/GameManager.h"
#include "support/TestSupport.h"

namespace bt::test {

class PersistTable {
public:
    explicit PersistTable(const std::filesystem::path& dataDir, const char* deviceIso = "2026-12-23T10:00:00") {
        App::Options o = TestAppOptions(dataDir);
        o.seed = 7;
        app_ = std::make_unique<App>(o);
        app_->clock.SetDevice(LocalDateTime::ParseIso(deviceIso).value());
        game::RegisterScenes(*app_);
        app_->LoadSceneNow(game::kFirstScene);
        // The loader shows its screen for a second, then hands over to the table.
        for (int i = 0; i < 300 && app_->SceneName() != game::kMainScene; ++i) Frame();
        if (app_->SceneName() != game::kMainScene) throw std::runtime_error("the table scene never loaded");
        // Awake and Start now, before the next frame's physics step.
        app_->scene().AwakePending();
        app_->scene().StartPending();
    }
    ~PersistTable() { app_->Shutdown(); }  // the table saves as it closes
    PersistTable(const PersistTable&) = delete;
    PersistTable& operator=(const PersistTable&) = delete;

    App& app() { return *app_; }
    game::GameManager& gm() {
        if (!game::GameManager::instance) throw std::runtime_error("no GameManager");
        return *game::GameManager::instance;
    }
    game::ScoreManager& score() { return *Find<game::ScoreManager>(); }
    game::ReadWriteDataManager& rw() { return *Find<game::ReadWriteDataManager>(); }

    void Frame() { app_->FixedFrame(++frame_, 60); }
    bool Logged(const std::string& text) const { return app_->log.Contains(text); }
    bool LoggedLevel(LogLevel level, const std::string& part) const {
        for (const auto& e : app_->log.Entries())
            if (e.level == level && e.text.find(part) != std::string::npos) return true;
        return false;
    }

private:
    template <class T>
    T* Find() {
        T* t = app_->scene().FindObjectOfType<T>();
        if (!t) throw std::runtime_error("missing manager");
        return t;
    }
    std::unique_ptr<App> app_;
    uint64_t frame_ = 0;
};

}  // namespace bt::test
