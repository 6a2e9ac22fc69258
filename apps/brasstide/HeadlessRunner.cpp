// Headless loop: commands run before the first frame at or after their time; dumps are written
// after that frame.
#include "apps/brasstide/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <ostream>
#include <variant>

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

// Script and autoplay points are top-left screen pixels; input wants bottom-left. The press goes
// down this frame and comes up on the next, as a quick finger tap does.
void Tap(App& app, glm::vec2 topLeft) {
    glm::vec2 p{topLeft.x, static_cast<float>(app.ScreenHeight()) - topLeft.y};
    app.input().PointerDown(p);
    app.input().PointerUp(p);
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
    return ao;
}

void StartGame(App& app, const RunOptions& o) {
    app.clock.SetDevice(o.clock.value_or(LocalDateTime::Now()));
    game::RegisterScenes(app);
    app.LoadSceneNow(game::kFirstScene);
}

int RunHeadless(const RunOptions& o, std::ostream& out, std::ostream& err, RunSummary* summary) {
    ParsedScript script;
    if (!o.script.empty()) {
        std::string readError;
        auto text = ReadFile(o.script, &readError);
        if (!text) {
            err << "brasstide: " << o.script << ": " << readError << "\n";
            return 2;
        }
        script = ParseScript(*text);
        if (script.error) {
            err << "brasstide: " << o.script << ": " << script.error->message << "\n";
            return 2;
        }
    }

    App::Options ao = AppOptionsFor(o);
    ao.headless = true;
    App app(ao);
    StartGame(app, o);

    Random autoplayRandom(ao.seed ^ 0x5eedf00dULL);
    const uint64_t totalFrames = static_cast<uint64_t>(std::llround(o.seconds * o.fps));
    size_t nextCommand = 0;
    uint64_t autoplayTaps = 0;
    RunSummary result;

    for (uint64_t frame = 1; frame <= totalFrames; ++frame) {
        const double t = static_cast<double>(frame) / o.fps;
        std::vector<std::string> dumpsAfterFrame;
        while (nextCommand < script.commands.size() && script.commands[nextCommand].at <= t + 1e-9) {
            const ScriptCommand& cmd = script.commands[nextCommand++];
            std::visit(
                [&](const auto& c) {
                    using C = std::decay_t<decltype(c)>;
                    if constexpr (std::is_same_v<C, TapCommand>) {
                        Tap(app, {c.x, c.y});
                    } else if constexpr (std::is_same_v<C, PressCommand>) {
                        app.QueuePress(c.name);
                    } else if constexpr (std::is_same_v<C, KeyCommand>) {
                        app.input().KeyDown(Key::Escape);
                    } else if constexpr (std::is_same_v<C, BackgroundCommand>) {
                        app.Pause();
                        app.clock.AdvanceRealTime(c.seconds);
                        app.Resume();
                    } else if constexpr (std::is_same_v<C, ClockCommand>) {
                        app.clock.SetDevice(c.when);
                    } else if constexpr (std::is_same_v<C, DumpCommand>) {
                        dumpsAfterFrame.push_back(c.file);
                    } else if constexpr (std::is_same_v<C, QuitCommand>) {
                        app.RequestQuit();
                    }
                },
                cmd.body);
        }
        if (app.QuitRequested()) {
            result.quit = true;
            break;
        }
        if (o.autoplay > 0) {
            // Taps fall at k / rate game seconds, so a rate gives the same taps at any frame rate.
            while (static_cast<double>(autoplayTaps + 1) / o.autoplay <= t + 1e-9) {
                ++autoplayTaps;
                if (auto p = game::AutoplayTapPoint(app, autoplayRandom)) Tap(app, *p);
            }
        }

        app.FixedFrame(frame, o.fps);
        result.frames = frame;
        result.gameTime = app.clock.Time();

        for (const auto& file : dumpsAfterFrame) {
            std::string error;
            if (!WriteStateDump(app, file, &error)) app.log.Error("dump " + file + ": " + error);
        }
        if (app.QuitRequested()) {
            result.quit = true;
            break;
        }
    }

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

}  // namespace bt::runner
