// Saving and restoring the table at 100 and 1000 coins: the user-data text alone, the file
// (atomic write with its flush to disk), and the real table's save and restore.
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "game/persistence/ReadWriteDataManager.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/UserData.h"
#include "game/startup/Game.h"
#include "game/table/CoinBase.h"
#include "game/table/CoinManager.h"
#include "game/table/GameManager.h"

namespace bt {
namespace {

// Measures saving and loading at three levels: text in memory, a file through SaveManager, and a
// real table inside a running App. Record makes the same synthetic data for the first two on every
// run, while Table starts the game and tops up its coins for the third. The file and table
// benchmarks each work in a scratch folder from Folder and delete it at the end. Setup stays
// outside the timed loops, so a load benchmark first writes what it will read.
game::UserData Record(int coins) {
    game::UserData d;
    d.Level = "12";
    d.CoinsCount = "33";
    d.Score = "1500/1605";
    d.LastExitTime = "2026-12-23T10:00:00";
    d.PrizeCollection = std::make_shared<game::PrizeRootTypeList>();
    for (int i = 0; i < coins; ++i) {
        game::CoinData c;
        c.CoinName = "Coin " + std::to_string(i);
        c.CoinType = i % game::kCoinTypeCount;
        c.PrizeType = i % game::kPrizeSets;
        c.PrizeSubType = i % game::kPrizePieces;
        // The periods 17, 7 and 23 share no factor, so a position repeats only after 17 * 7 * 23 =
        // 2737 coins and all 1000 differ. Coin 20, for one, has x = 0.731 * 3 - 6 = -3.807.
        c.PositionX = 0.731f * static_cast<float>(i % 17) - 6.0f;
        c.PositionY = 0.3f + 0.013f * static_cast<float>(i % 7);
        c.PositionZ = -0.917f * static_cast<float>(i % 23) + 10.0f;
        // With W below, this is a quarter turn of -90 degrees about X, the same turn Table gives
        // its coins.
        c.RotationX = -0.70710677f;
        c.RotationW = 0.70710677f;
        d.Coins.push_back(c);
    }
    return d;
}

// The name depends only on what and coins, so anything a broken-off run left is cleared first. Two
// users of the same pair must not be alive at once, or the second would delete the first one's
// files.
std::filesystem::path Folder(const char* what, int coins) {
    auto dir =
        std::filesystem::temp_directory_path() / ("bt_persist_bench_" + std::string(what) + std::to_string(coins));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_WriteUserDataText(benchmark::State& state) {
    game::UserData d = Record(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = game::WriteUserDataText(d);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteUserDataText)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ReadUserDataText(benchmark::State& state) {
    std::string text = game::WriteUserDataText(Record(static_cast<int>(state.range(0))));
    Log log;
    for (auto _ : state) {
        auto d = game::ParseUserDataText(text, log, nullptr);
        // Repair is timed along with parsing, as in BM_LoadFile, so the two differ by the file
        // access.
        game::RepairUserData(*d, log);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_ReadUserDataText)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SaveFile(benchmark::State& state) {
    const int coins = static_cast<int>(state.range(0));
    auto dir = Folder("save", coins);
    Log log;
    Clock clock;
    game::SaveManager saves(dir, log, clock);
    game::UserData d = Record(coins);
    // Each iteration writes the same record again, so after the first one the save replaces an
    // existing file.
    for (auto _ : state) benchmark::DoNotOptimize(saves.Write(d));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveFile)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_LoadFile(benchmark::State& state) {
    const int coins = static_cast<int>(state.range(0));
    auto dir = Folder("load", coins);
    Log log;
    Clock clock;
    game::SaveManager saves(dir, log, clock);
    // The file has to exist before the loop, which reads it back each time.
    saves.Write(Record(coins));
    for (auto _ : state) {
        auto d = saves.LoadData();
        game::RepairUserData(*d, log);
        benchmark::DoNotOptimize(d);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadFile)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The real table with `coins` coins on it, started but never stepped, so nothing moves.
struct Table {
    std::filesystem::path dir;
    std::unique_ptr<App> app;
    game::GameManager* gm = nullptr;
    game::ReadWriteDataManager* rw = nullptr;

    explicit Table(int coins) {
        dir = Folder("table", coins);
        App::Options o;
        o.dataDir = dir;
        o.assetsDir = std::filesystem::path(BT_SOURCE_DIR) / "assets";
        o.logToFile = false;
        app = std::make_unique<App>(o);
        // The scenes must be registered before one can be loaded by name.
        game::RegisterScenes(*app);
        app->LoadSceneNow(game::kFirstScene);
        // Steps the start-up scenes until the main one is reached, giving up after 299 frames so a
        // start that stalls cannot hang the benchmark.
        for (uint64_t f = 1; f < 300 && app->SceneName() != game::kMainScene; ++f) app->FixedFrame(f, 60);
        // The frame that switched scenes may leave objects not yet awakened or started; the
        // lookups below need them ready.
        app->scene().AwakePending();
        app->scene().StartPending();
        // A static pointer shared by the whole process, so only one Table should be alive at a
        // time.
        gm = game::GameManager::instance;
        rw = app->scene().FindObjectOfType<game::ReadWriteDataManager>();
        auto* cm = app->scene().FindObjectOfType<game::CoinManager>();
        // Counts on from the coins the table already has, so the total comes to the number asked
        // for and not that number on top.
        for (int i = static_cast<int>(gm->Coins().size()); i < coins; ++i) {
            // Layers of 9 by 12 = 108 coins, 1.6 apart and 0.4 higher per layer. Coin 250 gets x =
            // 7 * 1.6 - 6.4 = 4.8, y = 1 + 2 * 0.4 = 1.8 and z = 3 * 1.6 - 12 = -7.2.
            glm::vec3 p{static_cast<float>(i % 9) * 1.6f - 6.4f, 1.0f + static_cast<float>(i / 108) * 0.4f,
                        static_cast<float>((i / 9) % 12) * 1.6f - 12.0f};
            // CreateCoin can return null; such a coin is skipped, and the coins counter shows the
            // number really reached.
            if (auto* c = cm->CreateCoin(i % 10, 0, 0, p, glm::angleAxis(-1.5707964f, glm::vec3(1, 0, 0))))
                gm->AddCon(c);
        }
    }
    ~Table() {
        // The app goes first and its folder last, so nothing is still using the files when they
        // are removed.
        app->Shutdown();
        app.reset();
        std::filesystem::remove_all(dir);
    }
    void ClearCoins() {
        for (game::CoinBase* c : gm->Coins()) {
            gm->RemoveCoin(c);
            app->scene().Destroy(c->gameObject());
        }
        app->scene().EndOfFrame();
    }
};

void BM_TableSave(benchmark::State& state) {
    Table t(static_cast<int>(state.range(0)));
    // No frame runs between saves, so each one sees the same coins at rest.
    for (auto _ : state) benchmark::DoNotOptimize(t.rw->SaveToUserData());
    state.counters["coins"] = static_cast<double>(t.gm->Coins().size());
}
BENCHMARK(BM_TableSave)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_TableRestore(benchmark::State& state) {
    Table t(static_cast<int>(state.range(0)));
    // Gives LoadFromUserData a save to restore from.
    t.rw->SaveToUserData();
    // Taken before the loop starts clearing coins, so the counter gives the size of the saved
    // table.
    const size_t coins = t.gm->Coins().size();
    for (auto _ : state) {
        // Clearing the table is left out of the time; only the restore is measured.
        state.PauseTiming();
        t.ClearCoins();
        state.ResumeTiming();
        benchmark::DoNotOptimize(t.rw->LoadFromUserData());
    }
    state.counters["coins"] = static_cast<double>(coins);
}
BENCHMARK(BM_TableRestore)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bt
