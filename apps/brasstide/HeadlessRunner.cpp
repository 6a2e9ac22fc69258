// Headless loop: commands run before the first frame at or after their time; dumps are written
// after that frame.
#include "apps/brasstide/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "apps/brasstide/Recorder.h"
#include "apps/brasstide/Replay.h"
#include "apps/brasstide/RunDriver.h"
#include "apps/brasstide/Script.h"
#include "apps/brasstide/Series.h"
#include "apps/brasstide/StateDump.h"
#include "engine/platform/App.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "game/startup/Game.h"

namespace bt::runner {
namespace {

// Takes a run without a window from its options to an exit status, and holds the steps that the
// window run in Demo.cpp shares. RunHeadless depends on its order: fix the clock, lock the data
// folder, begin the recorder, build the app, attach the recorder, note the start, load the first
// scene, run the frames, then write the outputs between BeginShutdown and Shutdown. One
// App::Options value feeds the app, the driver and the recording header, so the three share one
// seed even when it came from the clock.
uint64_t SeedFromClock() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

std::optional<DataFolderLock> LockDataFolder(const std::filesystem::path& dataDir, std::ostream& err) {
    DataFolderLock lock = DataFolderLock::Take(dataDir);
    // A lock in the Unavailable state is returned as well, so callers test the optional for a
    // refusal and NoteRunStart looks at the state.
    if (lock.state() != DataFolderLock::State::InUse) return lock;
    // Both would save over each other's table: what one of them earned would be lost.
    err << "brasstide: " << lock.Problem()
        << ": one game per data folder (close the other one, or give this one another --data-dir)\n";
    return std::nullopt;
}

void NoteRunStart(App& app, const DataFolderLock& lock, Recorder* recorder) {
    if (recorder && !app.CleanupNote().empty()) recorder->Add(LogStep{LogLevel::Info, app.CleanupNote()});
    // A folder the app cannot use has had its own error line.
    if (lock.state() == DataFolderLock::State::Unavailable && app.DataFolderProblem().empty()) {
        const std::string line =
            "data folder: " + lock.Problem() + "; a second game on this folder would not be stopped";
        app.log.Warning(line);
        if (recorder) recorder->Add(LogStep{LogLevel::Warning, line});  // a replay's folder may well take the lock
    }
    // Comes last so that the lines above stand before the start in the recording; callers run
    // StartGame only after this.
    if (recorder) recorder->Add(StartStep{});
}

App::Options AppOptionsFor(const RunOptions& o) {
    App::Options ao;
    ao.dataDir = o.dataDir.empty() ? DefaultDataFolder() : std::filesystem::path(o.dataDir);
    ao.assetsDir = FindAssetsFolder().value_or(std::filesystem::path("assets"));
    // Without --seed, two calls give two different seeds. A run must keep the one result it starts
    // from; the other calls in Demo.cpp read only dataDir.
    ao.seed = o.seed.value_or(SeedFromClock());
    ao.screenWidth = o.width;
    ao.screenHeight = o.height;
    if (!o.language.empty()) ao.language = o.language;
    ao.developerTools = o.developer;
    return ao;
}

RunOptions WithStartClock(const RunOptions& o) {
    RunOptions run = o;
    // A clock already set is kept, so a second call changes nothing. BeginRecording and
    // RecordingHeaderFor dereference the clock and need options that have been through here.
    if (!run.clock) run.clock = LocalDateTime::Now();
    return run;
}

void StartGame(App& app, const RunOptions& o) {
    // The clock is set before the scene loads, so whatever reads the time while loading sees the
    // session's start and not the machine's present.
    app.clock.SetDevice(o.clock.value_or(LocalDateTime::Now()));
    game::RegisterScenes(app);
    app.LoadSceneNow(game::kFirstScene);
}

std::filesystem::path DefaultRecordingFile(const std::filesystem::path& dataDir, const LocalDateTime& start) {
    char stamp[32];
    // Dashes replace the colons of the time: 2026-12-24T09:30:00 becomes 2026-12-24_09-30-00.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", start.year, start.month, start.day, start.hour,
                  start.minute, start.second);
    const std::filesystem::path folder = dataDir / "replays";
    std::filesystem::path file = folder / ("session-" + std::string(stamp) + ".rec");
    std::error_code ec;
    // A name is free only when neither the recording nor its data copy folder exists, so a copy
    // left without its recording is not written over. The second session of the same second gets
    // "-2". An error from exists reads as "not there" and ends the search.
    for (int n = 2; std::filesystem::exists(file, ec) || std::filesystem::exists(Recorder::DataCopyFolder(file), ec);
         ++n)
        file = folder / ("session-" + std::string(stamp) + "-" + std::to_string(n) + ".rec");
    return file;
}

std::unique_ptr<Recorder> BeginRecording(const RunOptions& run, const App::Options& ao, std::ostream& err,
                                         bool* failed) {
    *failed = false;
    if (!run.record) return nullptr;
    const std::filesystem::path file =
        run.recordFile.empty() ? DefaultRecordingFile(ao.dataDir, *run.clock) : std::filesystem::path(run.recordFile);
    std::string error;
    auto recorder = Recorder::Begin(file, ao.dataDir, &error);
    if (!recorder) {
        err << "brasstide: --record " << file.string() << ": " << error << "\n";
        *failed = true;
    }
    return recorder;
}

RecordingHeader RecordingHeaderFor(const RunOptions& run, const App::Options& ao, const std::string& language,
                                   glm::ivec2 screen) {
    RecordingHeader h;
    h.version = BT_VERSION;
    // The seed in use, drawn from the clock or given, so a replay can repeat the draws.
    h.seed = ao.seed;
    h.clock = *run.clock;
    h.language = language;
    h.width = screen.x;
    h.height = screen.y;
    h.fps = run.fps;
    h.dataDir = ao.dataDir.string();
    return h;
}

int WriteRunOutputs(App& app, const RunOptions& o, Recorder* recorder, const SeriesWriter* series, std::ostream& out,
                    std::ostream& err, const FolderAlias& alias) {
    // A failed output sets the code but does not stop the ones after it, so a bad dump path does
    // not cost the recording.
    int code = 0;
    std::string error;
    if (!o.dumpState.empty() && !WriteStateDump(app, o.dumpState, &error, alias)) {
        err << "brasstide: cannot write the state dump " << o.dumpState << ": " << error << "\n";
        code = 1;
    }
    if (recorder) {
        if (recorder->Finish(app, &error)) {
            out << "Recorded this session to " << recorder->File().string() << " (its starting data files in "
                << Recorder::DataCopyFolder(recorder->File()).string() << ")\n";
        } else {
            err << "brasstide: cannot write the recording " << recorder->File().string() << ": " << error << "\n";
            code = 1;
        }
    }
    if (series && !series->Write(o.series, &error)) {
        err << "brasstide: cannot write the series " << o.series << ": " << error << "\n";
        code = 1;
    }
    return code;
}

int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err, RunSummary* summary) {
    // A replay leaves before the script is loaded and before this function takes the lock on the
    // data folder.
    if (!options.replay.empty()) return RunReplay(options, out, err, summary);
    std::string scriptError;
    std::optional<ParsedScript> script = LoadRunScript(options, &scriptError);
    if (!script) {
        err << "brasstide: " << scriptError << "\n";
        return 2;
    }

    const RunOptions o = WithStartClock(options);
    App::Options ao = AppOptionsFor(o);
    ao.headless = true;
    // Declared before the recorder and the app, so it is destroyed after them and the folder stays
    // locked until both are gone.
    const std::optional<DataFolderLock> lock = LockDataFolder(ao.dataDir, err);  // before anything is written
    if (!lock) return kExitDataFolderInUse;
    bool recordFailed = false;
    std::unique_ptr<Recorder> recorder = BeginRecording(o, ao, err, &recordFailed);  // before the app writes
    if (recordFailed) return 2;
    App app(ao);
    app.gui().KeepDrawList(false);  // nothing draws it
    // Nothing of the run will be kept: say so where the caller looks, not only in a dump.
    if (!app.DataFolderProblem().empty()) err << "brasstide: " << app.DataFolderProblem() << "\n";
    if (recorder) {
        std::string error;
        if (!recorder->Attach(app, RecordingHeaderFor(o, ao, ao.language, {ao.screenWidth, ao.screenHeight}), &error)) {
            err << "brasstide: --record: " << error << "\n";
            return 2;
        }
    }
    NoteRunStart(app, *lock, recorder.get());
    std::unique_ptr<SeriesWriter> series = o.series.empty() ? nullptr : std::make_unique<SeriesWriter>(app);
    StartGame(app, o);
    RunDriver driver(app, std::move(*script), o.autoplay, o.bell, ao.seed);
    driver.SetRecorder(recorder.get());
    driver.SetSeries(series.get());
    RunSummary result = RunFixedFrames(app, driver, o);

    // The outputs are read from the live app, so they are written after the shutdown begins and
    // before it completes.
    app.BeginShutdown();
    int code = WriteRunOutputs(app, o, recorder.get(), series.get(), out, err);
    app.Shutdown();
    if (summary) *summary = result;
    return code;
}

RunSummary RunFixedFrames(App& app, RunDriver& driver, const RunOptions& o) {
    // Rounded rather than cut off: 0.29 seconds at 100 frames a second multiplies to just under 29
    // in floating point, and truncation would drop the last frame.
    const uint64_t totalFrames = static_cast<uint64_t>(std::llround(o.seconds * o.fps));
    RunSummary result;
    for (uint64_t frame = 1; frame <= totalFrames; ++frame) {
        // Time is divided out of the frame number instead of summed, so no error builds up: frame
        // 90 at 60 frames a second is exactly 1.5. Counting from 1 gives the driver the time at
        // which the frame ends.
        driver.BeforeFrame(static_cast<double>(frame) / o.fps);
        // A quit asked for before the frame leaves that frame unplayed, and the result still
        // describes the previous one; a quit found after the frame counts it.
        if (app.QuitRequested()) {
            result.quit = true;
            break;
        }
        app.FixedFrame(frame, o.fps);
        result.frames = frame;
        result.gameTime = app.clock.Time();
        driver.AfterFrame(/*fixed=*/true);
        if (app.QuitRequested()) {
            result.quit = true;
            break;
        }
    }
    return result;
}

}  // namespace bt::runner
