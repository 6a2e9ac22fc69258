// A fixed seed and clock: the same build makes the same seed.
#include "apps/brasstide/SeedFrames.h"

#include "apps/brasstide/HeadlessRunner.h"
#include "engine/platform/App.h"
#include "engine/platform/window/DesktopWindow.h"

namespace bt::runner {

std::vector<std::vector<UiDrawItem>> FirstFrames(glm::ivec2 screen, int frames, const std::filesystem::path& dataDir,
                                                 std::string* error) {
    RunOptions run;
    run.headless = true;
    run.seed = 1;
    run.dataDir = dataDir.string();
    run.width = screen.x;
    run.height = screen.y;
    run.clock = LocalDateTime{2026, 1, 1, 12, 0, 0};
    App::Options ao = AppOptionsFor(run);
    ao.logToFile = false;
    App app(ao);
    StartGame(app, run);
    if (app.SceneName().empty()) {
        if (error) *error = "the game's first scene did not load";
        return {};
    }
    std::vector<std::vector<UiDrawItem>> lists;
    // After the GUI pass, before the end of the frame, where a fixed-frame run swaps in the scene
    // being loaded (a window swaps it in only once its loading is over, frames later).
    app.onGuiPass = [&] { lists.push_back(DesktopWindow::AppDrawList(app)); };
    for (int i = 0; i < frames; ++i) app.FixedFrame(static_cast<uint64_t>(i), run.fps);
    app.onGuiPass = nullptr;
    app.BeginShutdown();
    app.Shutdown();
    return lists;
}

}  // namespace bt::runner
