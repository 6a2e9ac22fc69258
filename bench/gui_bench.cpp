// One GUI pass over 200 registered screen elements (buttons, labels and pictures in a grid),
// with the immediate-mode context's frame around it, as the app runs it every frame.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/platform/Input.h"
#include "game/screen/UIButton.h"
#include "game/screen/UIDrawTexture.h"
#include "game/screen/UILabel.h"
#include "game/screen/UIManager.h"

namespace {

using namespace bt;
using namespace bt::game;

// Measures the GUI pass over a fixed scene of 200 elements, seen by one orthographic camera that
// also carries the UIManager. The scene is built, awakened and started once; the timed loop then
// runs only the per-frame sequence of clock, input, GUI begin, scene pass and GUI end. The draw
// list left by the last pass gives the item count reported beside the time.
void BM_GuiPass200Elements(benchmark::State& state) {
    Clock clock;
    Log log;
    Scene scene(clock, log);
    ImmediateGui gui(scene, {1080, 1920});
    Input input;

    GameObject& cameraObject = scene.CreateObject("UICamera");
    cameraObject.transform().localPosition = {0, 0, -10};
    cameraObject.AddComponentWith<Camera>([](Camera& c) {
        c.orthographic = true;
        c.orthographicSize = 568;
    });
    Camera::SetScreenSizeAll(scene, 1080, 1920);
    cameraObject.AddComponent<UIManager>();

    const GuiTexture picture{"btn_green_medium", {200, 72}};
    for (int i = 0; i < 200; ++i) {
        // Ten columns 64 apart and twenty rows 56 apart, going down. Element 57 lands at x = 7 *
        // 64 = 448, y = -5 * 56 = -280, with depth 57 % 7 = 1.
        GameObject& o = scene.CreateObject("Element" + std::to_string(i));
        // A grid over the reference screen, every element at its own depth.
        o.transform().localPosition = {static_cast<float>((i % 10) * 64), -static_cast<float>((i / 10) * 56),
                                       static_cast<float>(i % 7)};
        // The kinds alternate, giving 67 buttons, 67 labels and 66 pictures.
        switch (i % 3) {
            case 0:
                o.AddComponentWith<UIButton>([&](UIButton& b) {
                    // UI_Data starts out empty and has to be filled before its fields are set.
                    b.UI_Data.emplace();
                    b.UI_Data->Text = "OK";
                    b.UI_Data->Style.normal.background = picture;
                });
                break;
            case 1:
                o.AddComponentWith<UILabel>([&](UILabel& l) {
                    l.UI_Data.emplace();
                    l.rectIdentification = RectIdentification::Manual;
                    l.UI_Data->ManualSize = {60, 40};
                    l.UI_Data->Text = std::to_string(i);
                });
                break;
            default:
                o.AddComponentWith<UIDrawTexture>([&](UIDrawTexture& t) {
                    t.UI_Data.emplace();
                    t.UI_Data->Image = picture;
                });
        }
    }
    // Awake and start run here, so their one-time cost stays out of the loop.
    scene.AwakePending();
    scene.StartPending();
    input.PointerMove({500, 900});  // hovering over the grid: every button hit-tests the pointer
    uint64_t frame = 0;
    for (auto _ : state) {
        // Frame numbers begin at 1 and rise by one per iteration, at 60 frames a second. The
        // pointer is not moved again, so each pass sees it in the same place.
        clock.BeginFixedFrame(++frame, 60);
        input.BeginFrame();
        gui.BeginFrame(input);
        scene.GuiPass();
        gui.EndFrame();
        benchmark::DoNotOptimize(gui.DrawList().data());
    }
    state.counters["elements"] = static_cast<double>(UIManager::GUIElements.size());
    state.counters["items"] = static_cast<double>(gui.DrawList().size());
}
BENCHMARK(BM_GuiPass200Elements);

}  // namespace
