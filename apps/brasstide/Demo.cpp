// The window run (with its recorder, series and final dump) and the headless demo, which writes
// its state dump to a temporary file and summarises it.
#include "apps/brasstide/Demo.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "apps/brasstide/HeadlessRunner.h"
#include "apps/brasstide/Recorder.h"
#include "apps/brasstide/RunDriver.h"
#include "apps/brasstide/Series.h"
#include "engine/audio/mixer/MixerAudio.h"
#include "engine/platform/App.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/window/DesktopWindow.h"
#include "engine/platform/window/StartupTimes.h"

namespace bt::runner {
namespace {

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

WindowOptions WindowOptionsFor(const RunOptions& options, StartupTimes& startup) {
    WindowOptions wo;
    wo.fullscreen = options.fullscreen;
    wo.quality = options.quality;
    wo.startup = &startup;
    wo.cacheFolder = AppOptionsFor(options).dataDir / "cache";
    wo.cacheSeed = FindCacheSeed(ExecutablePath()).value_or(std::filesystem::path());
    if (options.sizeGiven) wo.size = {options.width, options.height};
    return wo;
}

// For a player the stand-in ad network answers by itself; a scripted or screenshot run gets
// its answers from the script, so what it shows does not hang on the clock. A recorded
// session gets them from the runner, in game time, so that they are steps it can keep.
bool AdsFromScript(const RunOptions& run) { return !run.script.empty() || !run.screenshot.empty(); }

App::Options WindowAppOptions(const RunOptions& run, glm::ivec2 pixels) {
    App::Options ao = AppOptionsFor(run);
    ao.screenWidth = pixels.x;
    ao.screenHeight = pixels.y;
    ao.headless = false;
    ao.echoLog = true;
    ao.waitForLoads = run.record;
    return ao;
}

HeadlessAppServices::Config WindowServices(const RunOptions& run, const App::Options& ao, glm::ivec2 pixels) {
    HeadlessAppServices::Config services;
    services.dataFolder = ao.dataDir;
    services.assetsFolder = ao.assetsDir;
    services.screenSize = {pixels.x, pixels.y};
    services.language = run.language.empty() ? SystemLanguageFromEnvironment() : run.language;
    services.adMode =
        AdsFromScript(run) || run.record ? StandInAdClient::Mode::Scripted : StandInAdClient::Mode::Simulated;
    // A screenshot run draws nothing until its last frame: a shot asked for on the way could not
    // show its moment, so it is refused with the headless run's line instead of dropped unsaid.
    services.drawsFrames = run.screenshot.empty();
    return services;
}

// The window's and the sound device's lines reach the app's log through here, so a recording
// can replay them where no window or sound device is.
struct PlatformLines {
    Log* log = nullptr;
    Recorder* recorder = nullptr;
};

void RouteLines(Log& platformLog, PlatformLines& to) {
    platformLog.AddSink([&to](const LogEntry& e) {
        if (to.recorder) to.recorder->Add(LogStep{e.level, e.text});
        if (to.log) to.log->Write(e.level, e.text);
    });
}

// A screenshot shows the moment --seconds of game time in, reached in fixed frames as a headless
// run does: the same picture on any machine, however slow its drawing. All that time comes
// before the first frame, so the sound device opens first: what sounds is heard, and counted in
// the state dump as a headless run counts it.
void ScreenshotFrames(DesktopWindow::RunOptions& ro, App& app, RunDriver& driver, const RunOptions& run,
                      const std::function<void()>& openSound) {
    ro.screenshot = run.screenshot;
    ro.steps = [openSound, &app, &driver, &run] {
        openSound();
        RunFixedFrames(app, driver, run);
    };
}

void PlayerFrames(DesktopWindow::RunOptions& ro, RunDriver& driver, const RunOptions& run,
                  const std::function<void()>& openSound) {
    // Opening the sound device can take a tenth of a second (longer without one): after the
    // first frame, so the window shows the game at once.
    ro.afterFirstFrame = openSound;
    // A player's run ends when the window closes, or after --seconds of real time.
    ro.seconds = run.secondsGiven ? run.seconds : 0.0;
    ro.beforeFrame = [&driver](double t) { driver.BeforeFrame(t); };
    ro.afterFrame = [&driver] { driver.AfterFrame(); };
}

DesktopWindow::RunOptions WindowRunFor(App& app, RunDriver& driver, const RunOptions& run, Log& platformLog,
                                       StartupTimes& startup, Recorder* recorder) {
    DesktopWindow::RunOptions ro;
    ro.fullscreen = run.fullscreen;
    ro.log = &platformLog;
    ro.startup = &startup;
    const std::function<void()> openSound = [&app, &platformLog] { app.SetAudio(MixerAudio::Create(platformLog)); };
    if (!run.screenshot.empty())
        ScreenshotFrames(ro, app, driver, run, openSound);
    else
        PlayerFrames(ro, driver, run, openSound);
    if (recorder) {
        ro.paused = [recorder] { recorder->Add(PauseStep{}); };
        ro.away = [recorder](double seconds) { recorder->Add(AwaySeconds{seconds}); };
        ro.resumed = [recorder] { recorder->Add(ResumeStep{}); };
    }
    return ro;
}

int RunWindow(DesktopWindow& window, const RunOptions& run, ParsedScript script, StartupTimes& startup, Log& windowLog,
              const DataFolderLock& lock, std::ostream& out, std::ostream& err) {
    const glm::ivec2 pixels = window.PixelSize();
    const App::Options ao = WindowAppOptions(run, pixels);
    const HeadlessAppServices::Config services = WindowServices(run, ao, pixels);
    bool recordFailed = false;
    std::unique_ptr<Recorder> recorder = BeginRecording(run, ao, err, &recordFailed);  // before the app writes
    if (recordFailed) return 2;
    PlatformLines platformTo;
    Log platformLog;
    RouteLines(platformLog, platformTo);
    App app(ao, nullptr, std::make_unique<DesktopAppServices>(services, windowLog));
    platformTo.log = &app.log;
    if (recorder) {
        std::string error;
        if (!recorder->Attach(app, RecordingHeaderFor(run, ao, services.language, pixels), &error)) {
            err << "brasstide: --record: " << error << "\n";
            return 2;
        }
        platformTo.recorder = recorder.get();
    }
    NoteRunStart(app, lock, recorder.get());
    std::unique_ptr<SeriesWriter> series = run.series.empty() ? nullptr : std::make_unique<SeriesWriter>(app);
    StartGame(app, run);

    RunDriver driver(app, std::move(script), run.autoplay, run.bell, ao.seed);
    driver.SetRecorder(recorder.get());
    driver.SetSeries(series.get());
    driver.SetAnswerAds(run.record && !AdsFromScript(run));
    DesktopWindow::RunOptions ro = WindowRunFor(app, driver, run, platformLog, startup, recorder.get());
    int outputs = 0;
    ro.ended = [&] {
        platformTo.recorder = nullptr;  // the end's digests are taken now: later lines are not the session's
        outputs = WriteRunOutputs(app, run, recorder.get(), series.get(), out, err);
    };
    int code = window.Run(app, ro);
    platformTo = {};
    if (code != 0) err << "brasstide: the screenshot could not be written to " << run.screenshot << "\n";
    return code != 0 ? code : outputs;
}

// The demo's state dump, or nothing (with the reason on err); the demo's own file is gone after.
std::optional<nlohmann::json> ReadDemoDump(const RunOptions& o, const std::filesystem::path& dumpPath,
                                           std::ostream& err) {
    std::string readError;
    auto text = ReadFile(o.dumpState, &readError);
    if (!text) {
        err << "brasstide: demo dump unreadable: " << readError << "\n";
        return std::nullopt;
    }
    auto dump = nlohmann::json::parse(*text, nullptr, false);
    if (dumpPath.string() == o.dumpState) {
        std::error_code ignored;
        std::filesystem::remove(dumpPath, ignored);
    }
    if (dump.is_discarded()) {
        err << "brasstide: demo dump is not JSON\n";
        return std::nullopt;
    }
    return dump;
}

void PrintDemoSummary(nlohmann::json& dump, const RunSummary& summary, double autoplay, std::ostream& out) {
    const auto& counts = dump["counts"];
    out << "Played " << summary.gameTime << " game seconds (" << summary.frames << " frames) with " << autoplay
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
}

}  // namespace

int RunDemoOrWindow(const RunOptions& options, std::ostream& out, std::ostream& err) {
    if (!HasDisplay()) {
        out << "No display found: running the headless demo instead of a window.\n";
        return RunDemo(options, out, err);
    }
    // Before the window: it reads and writes its own files in the data folder.
    std::optional<DataFolderLock> lock = LockDataFolder(AppOptionsFor(options).dataDir, err);
    if (!lock) return kExitDataFolderInUse;
    StartupTimes startup;
    Log windowLog;
    std::string error;
    auto window = DesktopWindow::Open(WindowOptionsFor(options, startup), windowLog, &error);
    if (!window) {
        out << "No window could be opened (" << error << "): running the headless demo instead.\n";
        lock.reset();  // the demo's run takes it again
        return RunDemo(options, out, err);
    }
    std::string scriptError;
    std::optional<ParsedScript> script = LoadRunScript(options, &scriptError);
    if (!script) {
        err << "brasstide: " << scriptError << "\n";
        return 2;
    }
    return RunWindow(*window, WithStartClock(options), std::move(*script), startup, windowLog, *lock, out, err);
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
    std::optional<nlohmann::json> dump = ReadDemoDump(o, dumpPath, err);
    if (!dump) return 1;
    PrintDemoSummary(*dump, summary, o.autoplay, out);
    return 0;
}

}  // namespace bt::runner
