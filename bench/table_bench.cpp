// A full headless frame of the real table (logic, physics, GUI pass) at several coin counts, and
// how much faster than real time headless runs go.
//
// "Settled" is the table as it sits between taps: the extra coins dropped in layers over the bed,
// then 20 game seconds for the plate to push off what the table cannot hold and for the rest to
// come to rest. "Busy" is the first two seconds after the drop, every coin falling or sliding.
// Each reports the coins on the table and how many were awake.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>

#include <benchmark/benchmark.h>

#include "apps/brasstide/HeadlessRunner.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/App.h"
#include "game/startup/Game.h"
#include "game/table/CoinBase.h"
#include "game/table/CoinManager.h"
#include "game/table/GameManager.h"

namespace bt {
namespace {

constexpr double kSettleSeconds = 20;
constexpr int kFps = 60;

struct Table {
    std::filesystem::path dir;
    std::unique_ptr<App> app;
    uint64_t frame = 0;

    Table(int coins, double settleSeconds) {
        dir = std::filesystem::temp_directory_path() / ("bt_bench_" + std::to_string(coins));
        std::filesystem::remove_all(dir);
        App::Options o;
        o.dataDir = dir;
        o.assetsDir = std::filesystem::path(BT_SOURCE_DIR) / "assets";
        o.seed = 3;
        o.logToFile = false;
        app = std::make_unique<App>(o);
        game::RegisterScenes(*app);
        app->LoadSceneNow(game::kFirstScene);
        while (app->SceneName() != game::kMainScene && frame < 300) Frame();  // the loader's second
        Frame();
        auto* cm = app->scene().FindObjectOfType<game::CoinManager>();
        auto* gm = game::GameManager::instance;
        for (int i = static_cast<int>(gm->Coins().size()); i < coins; ++i) {
            const float x = static_cast<float>(i % 9) * 1.6f - 6.4f;
            const float z = static_cast<float>((i / 9) % 12) * 1.6f - 12.0f;
            const float y = 1.0f + static_cast<float>(i / 108) * 0.4f;
            if (auto* c = cm->CreateCoin(static_cast<int>(game::CoinType::Normal), 0, 0, {x, y, z},
                                         glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0))))
                gm->AddCon(c);
        }
        for (int i = 0; i < static_cast<int>(settleSeconds * kFps); ++i) Frame();
    }
    ~Table() {
        app->Shutdown();
        app.reset();
        std::filesystem::remove_all(dir);
    }
    void Frame() { app->FixedFrame(++frame, kFps); }
    size_t Coins() const { return game::GameManager::instance->Coins().size(); }
    size_t Awake() const { return app->physics().Stats().awakeBodies; }
};

void Measure(benchmark::State& state, Table& table) {
    double awake = 0;
    for (auto _ : state) {
        table.Frame();
        awake += static_cast<double>(table.Awake());
    }
    state.counters["coins"] = static_cast<double>(table.Coins());
    state.counters["awake"] = awake / static_cast<double>(state.iterations());
}

void BM_TableFrameSettled(benchmark::State& state) {
    Table table(static_cast<int>(state.range(0)), kSettleSeconds);
    Measure(state, table);
}
BENCHMARK(BM_TableFrameSettled)->Arg(38)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_TableFrameBusy(benchmark::State& state) {
    Table table(static_cast<int>(state.range(0)), 0);
    Measure(state, table);
}
BENCHMARK(BM_TableFrameBusy)->Arg(100)->Arg(300)->Arg(1000)->Iterations(2 * kFps)->Unit(benchmark::kMillisecond);

// Game seconds per wall second for the settled 100-coin table left alone: the plate keeps moving.
void BM_TableSpeedUp(benchmark::State& state) {
    Table table(100, kSettleSeconds);
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 10 * kFps; ++i) table.Frame();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["x_real_time"] = 10.0 * static_cast<double>(state.iterations()) / wall;
    state.counters["coins"] = static_cast<double>(table.Coins());
}
BENCHMARK(BM_TableSpeedUp)->Unit(benchmark::kMillisecond);

// The same for a headless run played as the runner's --autoplay does it: a fresh table from
// start-up, taps at the given rate, for a game minute.
void BM_AutoplaySpeedUp(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "bt_bench_autoplay";
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        runner::RunOptions o;
        o.headless = true;
        o.seconds = 60;
        o.seed = 7;
        o.dataDir = dir.string();
        o.autoplay = static_cast<double>(state.range(0));
        std::ostringstream out, err;
        const auto start = std::chrono::steady_clock::now();
        runner::RunSummary summary;
        runner::RunHeadless(o, out, err, &summary);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["x_real_time"] = o.seconds / wall;
        state.counters["ms_per_frame"] = 1000.0 * wall / static_cast<double>(std::max<uint64_t>(1, summary.frames));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplaySpeedUp)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bt
