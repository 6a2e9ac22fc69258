// Rendering cost in a hidden window at the portrait reference size, 640x1136. Skipped without a
// display or GL 3.3.
// - BM_RenderSampleTable: CPU time to build and submit one frame of the sample table (3D pass,
//   bloom, tone mapping, an empty GUI pass), the GPU's work left outside the timing. Under Mesa's
//   software GL GALLIUM_NOOP=1 drops that work and leaves our own cost.
// - BM_DrawGameFrame/<variant>: a whole frame of the game in play (the table after a few seconds
//   of autoplay, its HUD and buttons) until the GPU is done, at each quality level and at the high
//   level with one setting turned down (and the low one with one turned back up): what each
//   setting costs. On llvmpipe, run with LP_NUM_THREADS=4 as a player's machine would have.
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include "apps/brasstide/HeadlessRunner.h"
#include "apps/brasstide/Options.h"
#include "apps/brasstide/RunDriver.h"
#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/App.h"
#include "engine/platform/window/DesktopWindow.h"
#include "game/content/TableMaterials.h"
#include "game/startup/Game.h"
#include "support/SampleTable.h"

namespace {

// A hidden window at the reference size, or null with the benchmark skipped.
std::unique_ptr<bt::DesktopWindow> OpenHidden(benchmark::State& state, bt::Log& log) {
    bt::WindowOptions options;
    options.hidden = true;
    options.size = {640, 1136};
    options.vsync = false;
    options.quality = bt::QualityChoice::High;
    options.picturesFolder = std::string(BT_SOURCE_DIR) + "/assets/pictures";
    std::string error;
    auto window = bt::DesktopWindow::Open(options, log, &error);
    if (!window) state.SkipWithError(("no window: " + error).c_str());
    return window;
}

void BM_RenderSampleTable(benchmark::State& state) {
    bt::Log log;
    auto window = OpenHidden(state, log);
    if (!window) return;
    window->SetMaterials(bt::game::TableMaterials());
    bt::Clock clock;
    bt::Scene scene(clock, log);
    bt::test::SampleTableOptions table;
    table.coins = static_cast<int>(state.range(0));
    bt::test::BuildSampleTable(scene, table);
    const glm::ivec2 size = window->PixelSize();
    bt::Camera::Main(scene)->SetScreenSize(size.x, size.y);
    bt::RenderStats stats = window->Render(scene, {});  // pictures load on the first frame
    glFinish();
    for (auto _ : state) {
        stats = window->Render(scene, {});
        // The GPU (llvmpipe under Xvfb) finishes outside the timing: this measures our side.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["coins"] = stats.Tagged(bt::game::kCoinMaterialTag);
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
}
BENCHMARK(BM_RenderSampleTable)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The settings of one variant: a level, then one change to it.
struct Variant {
    const char* name;
    bt::QualityLevel level;
    void (*change)(bt::QualitySettings&);
};

const Variant kVariants[] = {
    {"high", bt::QualityLevel::High, [](bt::QualitySettings&) {}},
    {"high_no_msaa", bt::QualityLevel::High, [](bt::QualitySettings& q) { q.samples = 0; }},
    {"high_no_anisotropy", bt::QualityLevel::High, [](bt::QualitySettings& q) { q.anisotropy = 1; }},
    {"high_scale_0.5", bt::QualityLevel::High, [](bt::QualitySettings& q) { q.renderScale = 0.5f; }},
    {"high_no_bloom", bt::QualityLevel::High, [](bt::QualitySettings& q) { q.bloom = false; }},
    {"high_no_clearcoat", bt::QualityLevel::High, [](bt::QualitySettings& q) { q.clearcoat = false; }},
    {"high_shadow_1024_1tap", bt::QualityLevel::High,
     [](bt::QualitySettings& q) {
         q.shadowMapSize = 1024;
         q.shadowTaps = 1;
     }},
    {"high_piles_256_4taps", bt::QualityLevel::High,
     [](bt::QualitySettings& q) {
         q.heightMapSize = 256;
         q.pileTaps = 4;
     }},
    {"low", bt::QualityLevel::Low, [](bt::QualitySettings&) {}},
    {"low_scale_0.75", bt::QualityLevel::Low, [](bt::QualitySettings& q) { q.renderScale = 0.75f; }},
    {"low_scale_1", bt::QualityLevel::Low, [](bt::QualitySettings& q) { q.renderScale = 1.0f; }},
    {"low_msaa_4", bt::QualityLevel::Low, [](bt::QualitySettings& q) { q.samples = 4; }},
    {"low_anisotropy_2", bt::QualityLevel::Low, [](bt::QualitySettings& q) { q.anisotropy = 2; }},
    {"low_trilinear", bt::QualityLevel::Low, [](bt::QualitySettings& q) { q.trilinear = true; }},
    {"low_full_pictures", bt::QualityLevel::Low, [](bt::QualitySettings& q) { q.surfacePictures = 1; }},
    {"low_no_bloom", bt::QualityLevel::Low, [](bt::QualitySettings& q) { q.bloom = false; }},
    {"low_bloom_2_rounds", bt::QualityLevel::Low, [](bt::QualitySettings& q) { q.bloomRounds = 2; }},
    {"low_tile_3_taps", bt::QualityLevel::Low, [](bt::QualitySettings& q) { q.tileTaps = 3; }},
    {"low_no_clearcoat", bt::QualityLevel::Low, [](bt::QualitySettings& q) { q.clearcoat = false; }},
    {"low_shadow_2048_4taps", bt::QualityLevel::Low,
     [](bt::QualitySettings& q) {
         q.shadowMapSize = 2048;
         q.shadowTaps = 4;
     }},
    {"low_no_ui", bt::QualityLevel::Low, [](bt::QualitySettings&) {}},  // the 3D pass alone
};

void DrawGameFrame(benchmark::State& state, const Variant& variant) {
    bt::Log log;
    auto window = OpenHidden(state, log);
    if (!window) return;
    // The game's data folder, fresh for each variant and removed after it.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("bt_render_bench_" + std::to_string(getpid()) + "_" + variant.name);
    std::filesystem::remove_all(data);
    bt::App::Options o;
    o.dataDir = data;
    o.assetsDir = std::filesystem::path(BT_SOURCE_DIR) / "assets";
    o.logToFile = false;
    o.seed = 3;
    o.screenWidth = window->PixelSize().x;
    o.screenHeight = window->PixelSize().y;
    bt::App app(o);
    bt::game::RegisterScenes(app);
    app.LoadSceneNow(bt::game::kFirstScene);
    // Six seconds of autoplay: past the start screen, coins dropping and sparkles in the air.
    bt::runner::RunOptions run;
    run.seconds = 6;
    run.autoplay = 3;
    bt::runner::RunDriver driver(app, {}, run.autoplay, false, o.seed);
    bt::runner::RunFixedFrames(app, driver, run);

    bt::QualitySettings settings = bt::SettingsFor(variant.level);
    variant.change(settings);
    window->ApplyQualitySettings(settings);
    window->Render(app);  // pictures load and shaders compile on the first frames
    window->Render(app);
    glFinish();
    const bool noUi = std::string(variant.name) == "low_no_ui";
    for (auto _ : state) {
        if (noUi)
            window->Render(app.scene(), {});
        else
            window->Render(app);
        glFinish();
    }
    state.counters["sceneWidth"] = window->ScenePixels().x;
    app.Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
}

const bool kRegistered = [] {
    for (const Variant& v : kVariants)
        benchmark::RegisterBenchmark((std::string("BM_DrawGameFrame/") + v.name).c_str(),
                                     [&v](benchmark::State& state) { DrawGameFrame(state, v); })
            ->Unit(benchmark::kMillisecond)
            // The CPU column is every thread's time, the rasteriser's too: steadier than the
            // wall clock on a busy machine, and what a frame costs the machine in all.
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->ComputeStatistics("min",
                                [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    return true;
}();

}  // namespace
