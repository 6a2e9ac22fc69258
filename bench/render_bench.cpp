// Rendering cost: CPU time to build and submit one frame of the sample table (3D pass, bloom,
// tone mapping and an empty GUI pass) in a hidden window. Skipped without a display or GL 3.3.
// Under Mesa's software GL the rasteriser's work lands on this thread too; GALLIUM_NOOP=1 drops
// it and leaves our own cost (0.1 ms at 100 coins, 0.5 ms at 1000 on this kind of machine).
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/window/DesktopWindow.h"
#include "game/content/TableMaterials.h"
#include "support/SampleTable.h"

namespace {

void BM_RenderSampleTable(benchmark::State& state) {
    bt::Log log;
    bt::WindowOptions options;
    options.hidden = true;
    options.size = {640, 1136};
    options.vsync = false;
    options.picturesFolder = std::string(BT_SOURCE_DIR) + "/assets/pictures";
    std::string error;
    auto window = bt::DesktopWindow::Open(options, log, &error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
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

}  // namespace
