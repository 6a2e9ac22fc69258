// The headless demo writes its state dump to a temporary file and summarises it.
#include "apps/brasstide/Demo.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include <nlohmann/json.hpp>

#include "apps/brasstide/HeadlessRunner.h"
#include "apps/brasstide/RunDriver.h"
#include "engine/audio/mixer/MixerAudio.h"
#include "engine/platform/App.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/window/DesktopWindow.h"

namespace bt::runner {

int RunDemoOrWindow(const RunOptions& options, std::ostream& out, std::ostream& err) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool hasDisplay = (display && *display) || (wayland && *wayland);
    if (!hasDisplay) {
        out << "No display found: running the headless demo instead of a window.\n";
        return RunDemo(options, out, err);
    }
    Log windowLog;
    WindowOptions wo;
    wo.fullscreen = options.fullscreen;
    if (options.sizeGiven) wo.size = {options.width, options.height};
    std::string error;
    auto window = DesktopWindow::Open(wo, windowLog, &error);
    if (!window) {
        out << "No window could be opened (" << error << "): running the headless demo instead.\n";
        return RunDemo(options, out, err);
    }

    std::string scriptError;
    std::optional<ParsedScript> script = LoadRunScript(options, &scriptError);
    if (!script) {
        err << "brasstide: " << scriptError << "\n";
        return 2;
    }

    App::Options ao = AppOptionsFor(options);
    const glm::ivec2 pixels = window->PixelSize();
    ao.screenWidth = pixels.x;
    ao.screenHeight = pixels.y;
    ao.headless = false;
    ao.echoLog = true;
    HeadlessAppServices::Config services;
    services.dataFolder = ao.dataDir;
    services.assetsFolder = ao.assetsDir;
    services.screenSize = {pixels.x, pixels.y};
    services.language = options.language.empty() ? SystemLanguageFromEnvironment() : options.language;
    // For a player the stand-in ad network answers by itself; a scripted or screenshot run gets
    // its answers from the script, so what it shows does not hang on the clock.
    const bool scripted = !options.script.empty() || !options.screenshot.empty();
    services.adMode = scripted ? StandInAdClient::Mode::Scripted : StandInAdClient::Mode::Simulated;
    services.drawsFrames = true;
    App app(ao, nullptr, std::make_unique<DesktopAppServices>(services, windowLog));
    app.SetAudio(MixerAudio::Create(app.log));
    StartGame(app, options);

    RunDriver driver(app, std::move(*script), options.autoplay, options.bell, ao.seed);
    DesktopWindow::RunOptions ro;
    ro.fullscreen = options.fullscreen;
    if (!options.screenshot.empty()) {
        // A screenshot shows the moment --seconds of game time in, reached in fixed frames as a
        // headless run does: the same picture on any machine, however slow its drawing.
        ro.screenshot = options.screenshot;
        ro.steps = [&] { RunFixedFrames(app, driver, options); };
    } else {
        // A player's run ends when the window closes, or after --seconds of real time.
        ro.seconds = options.secondsGiven ? options.seconds : 0.0;
        ro.beforeFrame = [&](double t) { driver.BeforeFrame(t); };
        ro.afterFrame = [&] { driver.AfterFrame(); };
    }
    int code = window->Run(app, ro);
    if (code != 0) err << "brasstide: the screenshot could not be written to " << options.screenshot << "\n";
    return code;
}

int RunDemo(RunOptions o, std::ostream& out, std::ostream& err) {
    o.headless = true;
    if (o.autoplay <= 0) o.autoplay = 2;
    // The demo's own state dump stays in the data folder, like everything the game writes.
    if (o.dataDir.empty()) o.dataDir = DefaultDataFolder().string();
    auto dumpPath = std::filesystem::path(o.dataDir) / "demo-state.json";
    if (o.dumpState.empty()) o.dumpState = dumpPath.string();
    RunSummary summary;
    int code = RunHeadless(o, out, err, &summary);
    if (code != 0) return code;
    std::string readError;
    auto text = ReadFile(o.dumpState, &readError);
    if (!text) {
        err << "brasstide: demo dump unreadable: " << readError << "\n";
        return 1;
    }
    auto dump = nlohmann::json::parse(*text, nullptr, false);
    if (dumpPath.string() == o.dumpState) {
        std::error_code ignored;
        std::filesystem::remove(dumpPath, ignored);
    }
    if (dump.is_discarded()) {
        err << "brasstide: demo dump is not JSON\n";
        return 1;
    }
    const auto& counts = dump["counts"];
    out << "Played " << summary.gameTime << " game seconds (" << summary.frames << " frames) with " << o.autoplay
        << " taps a second.\n"
        << "  coins dropped " << counts.value("dropped", 0) << ", won " << counts.value("won", 0) << ", lost "
        << counts.value("lost", 0) << ", on the table " << dump["coins"].size() << "\n"
        << "  purse " << dump.value("purse", 0) << ", level " << dump.value("level", 0) << ", score "
        << dump.value("score", std::string()) << "\n";
    int prizes = 0;
    for (const auto& row : dump["prizes"])
        for (const auto& n : row) prizes += n.get<int>();
    out << "  prize pieces held " << prizes << ", sounds played ";
    int sounds = 0;
    for (const auto& [cue, n] : dump["sounds"].items()) sounds += n.get<int>();
    out << sounds << "\n";
    return 0;
}

}  // namespace bt::runner
