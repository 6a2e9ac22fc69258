// Headless loop: commands run before the first frame at or after their time; dumps are written
// after that frame.
#include "apps/brasstide/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <ostream>

#include "apps/brasstide/RunDriver.h"
#include "apps/brasstide/Script.h"
#include "apps/brasstide/StateDump.h"
#include "engine/platform/App.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "game/startup/Game.h"

namespace bt::runner {
namespace {

uint64_t SeedFromClock() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

App::Options AppOptionsFor(const RunOptions& o) {
    App::Options ao;
    ao.dataDir = o.dataDir.empty() ? DefaultDataFolder() : std::filesystem::path(o.dataDir);
    ao.assetsDir = FindAssetsFolder().value_or(std::filesystem::path("assets"));
    ao.seed = o.seed.value_or(SeedFromClock());
    ao.screenWidth = o.width;
    ao.screenHeight = o.height;
    if (!o.language.empty()) ao.language = o.language;
    ao.developerTools = o.developer;
    return ao;
}

void StartGame(App& app, const RunOptions& o) {
    app.clock.SetDevice(o.clock.value_or(LocalDateTime::Now()));
    game::RegisterScenes(app);
    app.LoadSceneNow(game::kFirstScene);
}

int RunHeadless(const RunOptions& o, std::ostream& out, std::ostream& err, RunSummary* summary) {
    std::string scriptError;
    std::optional<ParsedScript> script = LoadRunScript(o, &scriptError);
    if (!script) {
        err << "brasstide: " << scriptError << "\n";
        return 2;
    }

    App::Options ao = AppOptionsFor(o);
    ao.headless = true;
    App app(ao);
    StartGame(app, o);
    RunDriver driver(app, std::move(*script), o.autoplay, o.bell, ao.seed);
    RunSummary result = RunFixedFrames(app, driver, o);

    app.BeginShutdown();
    if (!o.dumpState.empty()) {
        std::string error;
        if (!WriteStateDump(app, o.dumpState, &error)) {
            err << "brasstide: cannot write the state dump " << o.dumpState << ": " << error << "\n";
            return 1;
        }
    }
    app.Shutdown();
    if (summary) *summary = result;
    (void)out;
    return 0;
}

RunSummary RunFixedFrames(App& app, RunDriver& driver, const RunOptions& o) {
    const uint64_t totalFrames = static_cast<uint64_t>(std::llround(o.seconds * o.fps));
    RunSummary result;
    for (uint64_t frame = 1; frame <= totalFrames; ++frame) {
        driver.BeforeFrame(static_cast<double>(frame) / o.fps);
        if (app.QuitRequested()) {
            result.quit = true;
            break;
        }
        app.FixedFrame(frame, o.fps);
        result.frames = frame;
        result.gameTime = app.clock.Time();
        driver.AfterFrame();
        if (app.QuitRequested()) {
            result.quit = true;
            break;
        }
    }
    return result;
}

}  // namespace bt::runner
