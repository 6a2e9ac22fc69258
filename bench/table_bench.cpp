// A full headless frame of the real table (logic, physics, GUI pass) at several coin counts, and
// how much faster than real time a headless run of the 100-coin table goes.
#include <chrono>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/platform/App.h"
#include "game/startup/Game.h"
#include "game/table/CoinBase.h"
#include "game/table/CoinManager.h"
#include "game/table/GameManager.h"

namespace bt {
namespace {

struct Table {
    std::filesystem::path dir;
    std::unique_ptr<App> app;
    uint64_t frame = 0;

    explicit Table(int coins) {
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
        while (app->SceneName() != game::kMainScene && frame < 20) Frame();
        Frame();
        // Extra coins dropped in layers over the middle of the bed, then left to settle.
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
        for (int i = 0; i < 240; ++i) Frame();
    }
    ~Table() {
        app->Shutdown();
        app.reset();
        std::filesystem::remove_all(dir);
    }
    void Frame() { app->FixedFrame(++frame, 60.0); }
};

void BM_TableFrame(benchmark::State& state) {
    Table table(static_cast<int>(state.range(0)));
    for (auto _ : state) table.Frame();
    state.counters["coins"] = static_cast<double>(game::GameManager::instance->Coins().size());
}
BENCHMARK(BM_TableFrame)->Arg(38)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// Game seconds per wall second for the 100-coin table: the headless run's speed-up.
void BM_TableSpeedUp(benchmark::State& state) {
    Table table(100);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 60; ++i) table.Frame();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["x_real_time"] = 1.0 / wall;
    }
}
BENCHMARK(BM_TableSpeedUp)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bt
