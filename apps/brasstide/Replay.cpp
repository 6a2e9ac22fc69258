// Replays: refuse what cannot be played faithfully, copy the starting files, then feed the
// recorded steps to the app in order. Sections: loading and checks; playing; the runs.
#include "apps/brasstide/Replay.h"

#include <cstdlib>
#include <ostream>

#include <unistd.h>

#include "apps/brasstide/DataFiles.h"
#include "apps/brasstide/Recorder.h"
#include "apps/brasstide/RunDriver.h"
#include "apps/brasstide/Series.h"
#include "apps/brasstide/Sha256.h"
#include "apps/brasstide/StateDump.h"
#include "engine/platform/App.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/window/DesktopWindow.h"

namespace bt::runner {

// ---- Loading and checks -------------------------------------------------------------------

LoadedReplay::LoadedReplay(LoadedReplay&& other) noexcept
    : recording(std::move(other.recording)), dataDir(std::move(other.dataDir)), temporary(other.temporary) {
    // LoadReplay returns its local by moving it into the optional, and the local's destructor
    // still runs afterwards. Without this reset it would delete the folder the caller has just
    // received.
    other.temporary = false;
}

// A folder named with --data-dir outlives the replay, since `temporary` stays false for it. The
// error_code overload keeps a failed removal from throwing out of the destructor.
LoadedReplay::~LoadedReplay() {
    if (!temporary) return;
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

namespace {

std::optional<std::filesystem::path> MakeTemporaryFolder(std::string* error) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "brasstide-replay-XXXXXX").string();
    // mkdtemp creates the folder and writes its unique name over the X's in place, so from here on
    // `pattern` holds the real path. It needs a writable buffer, hence a string and data().
    if (!::mkdtemp(pattern.data())) {
        if (error) *error = "cannot make a folder in " + base.string();
        return std::nullopt;
    }
    return std::filesystem::path(pattern);
}

}  // namespace

// The checks on the recording and its data copy come before anything is written to disk. Each
// refusal prints its reason to `err` and returns nothing, which the runs turn into exit code 2.
std::optional<LoadedReplay> LoadReplay(const RunOptions& o, std::ostream& err) {
    const std::string& file = o.replay;
    auto refuse = [&](const std::string& why) -> std::optional<LoadedReplay> {
        err << "brasstide: " << file << ": " << why << "\n";
        return std::nullopt;
    };
    std::string readError;
    auto text = ReadFile(file, &readError);
    if (!text) {
        err << "brasstide: " << readError << "\n";
        return std::nullopt;
    }
    ParsedRecording parsed = ParseRecording(*text);
    if (parsed.error) return refuse(parsed.error->message);
    LoadedReplay replay;
    replay.recording = std::move(*parsed.recording);
    const RecordingHeader& h = replay.recording.header;
    if (h.version != BT_VERSION)
        return refuse("recorded by brasstide " + h.version + "; this is brasstide " + BT_VERSION +
                      ", and a replay needs the version that recorded it");

    // The starting files travel beside the recording.
    const std::filesystem::path copy = Recorder::DataCopyFolder(file);
    std::error_code ec;
    // A missing copy is refused here only if the header lists files; a session that started with
    // an empty data folder passes this check.
    if (!std::filesystem::is_directory(copy, ec) && !h.data.empty())
        return refuse("its data folder copy " + copy.string() + " is missing (it travels with the recording)");
    std::string why;
    // The files are held in memory from here: the bytes compared with the header's digests are the
    // same ones written to the play folder below, so a later change to the copy cannot slip
    // between check and use.
    auto files = ReadDataFiles(copy, {}, &why);
    if (!files) return refuse("cannot read its data folder copy: " + why);
    if (std::string difference = DataDifference(h.data, *files); !difference.empty())
        return refuse("the data folder copy " + copy.string() + " does not match the recording: " + difference);

    if (!o.dataDir.empty()) {
        replay.dataDir = o.dataDir;
        if (std::filesystem::exists(replay.dataDir, ec) && !std::filesystem::is_directory(replay.dataDir, ec)) {
            err << "brasstide: --data-dir " << o.dataDir << " is not a folder\n";
            return std::nullopt;
        }
        // Files already in the folder would join the starting state that the digests were just
        // checked against. A folder that does not exist yet is accepted.
        if (std::filesystem::exists(replay.dataDir, ec) && !std::filesystem::is_empty(replay.dataDir, ec)) {
            err << "brasstide: --data-dir " << o.dataDir
                << " is not empty: a replay plays in a fresh copy of the recorded data folder\n";
            return std::nullopt;
        }
    } else {
        auto temp = MakeTemporaryFolder(&why);
        if (!temp) return refuse(why);
        replay.dataDir = *temp;
        // Set before the files are written, so that if writing fails, the early return destroys
        // `replay` and takes the half-filled folder with it.
        replay.temporary = true;
    }
    if (!WriteDataFiles(*files, replay.dataDir, &why)) return refuse("cannot copy the starting files: " + why);
    return replay;
}

// Seed, screen size and language come from the recording's header, not from the command line,
// because the recorded steps make sense only from the same start.
App::Options ReplayAppOptions(const LoadedReplay& replay) {
    const RecordingHeader& h = replay.recording.header;
    App::Options ao;
    ao.dataDir = replay.dataDir;
    // Without a folder found, this falls back to "assets" relative to the working directory.
    ao.assetsDir = FindAssetsFolder().value_or(std::filesystem::path("assets"));
    ao.seed = h.seed;
    ao.screenWidth = h.width;
    ao.screenHeight = h.height;
    ao.language = h.language;
    ao.headless = true;
    return ao;
}

// Starts from the caller's options and overwrites just what the recording fixes; the rest, such as
// `series`, `seconds` and `screenshot`, stays as asked for this replay.
RunOptions ReplayRunOptions(const RunOptions& options, const LoadedReplay& replay) {
    const RecordingHeader& h = replay.recording.header;
    RunOptions run = options;
    run.clock = h.clock;
    run.fps = h.fps;
    run.width = h.width;
    run.height = h.height;
    run.language = h.language;
    run.dataDir = replay.dataDir.string();
    return run;
}

// ---- Playing ------------------------------------------------------------------------------

ReplayPlayer::ReplayPlayer(App& app, RunDriver& driver, const Recording& recording, const RunOptions& run)
    : app_(app), driver_(driver), recording_(recording), run_(run) {}

// Runs one recorded frame, or returns false without running it. False has two meanings, told apart
// by `divergence_`: empty when the asked stop time is reached, set when the game has quit.
bool ReplayPlayer::Frame(bool fixed, double dt) {
    // An `until_` of 0 means no limit. The tolerance absorbs rounding: with a stop at 0.5 and
    // frames of 1/60, a clock standing at 0.4999999999 after 30 frames counts as there, where an
    // exact comparison would run a 31st.
    if (until_ > 0 && app_.clock.Time() >= until_ - 1e-9) return false;
    // Being called means the session had another frame here, so a quit at this point is a
    // difference. A quit raised by the last recorded frame is not, as no further call follows it.
    if (app_.QuitRequested() || app_.Services().QuitRequested()) {
        divergence_ = "the game quit after " + std::to_string(frames_) + " frames, the session ran " +
                      std::to_string(recording_.frames);
        return false;
    }
    // The number continues from the app's own frame count, so fixed frames stay in sequence even
    // after window frames.
    if (fixed)
        app_.FixedFrame(app_.clock.FrameCount() + 1, recording_.header.fps);
    else
        app_.Frame(dt);
    ++frames_;
    driver_.AfterFrame(fixed);
    return true;
}

// Can be called again with a later stop: `step_` and `doneInStep_` keep the place between calls.
// If a step of 100 frames is stopped after 40, the next call goes on with its 41st. After a
// divergence, further calls do nothing.
void ReplayPlayer::Play(double until) {
    until_ = until;
    while (step_ < recording_.steps.size() && divergence_.empty()) {
        const RecordingStep& step = recording_.steps[step_];
        if (const auto* frames = std::get_if<FramesStep>(&step)) {
            // The counter is deliberately not reset here, as it may hold frames done by an earlier
            // call. Returning from the loop skips the advance to the next step below.
            for (; doneInStep_ < frames->count; ++doneInStep_)
                if (!Frame(false, frames->dt)) return;
        } else if (const auto* fixed = std::get_if<FixedStep>(&step)) {
            for (; doneInStep_ < fixed->count; ++doneInStep_)
                if (!Frame(true, 0)) return;
        } else {
            // What comes between two frames belongs to the later one: it waits while a stop is due.
            if (until_ > 0 && app_.clock.Time() >= until_ - 1e-9) return;
            std::visit(
                [&](const auto& s) {
                    using S = std::decay_t<decltype(s)>;
                    if constexpr (std::is_same_v<S, StartStep>) {
                        StartGame(app_, run_);
                    } else if constexpr (std::is_same_v<S, InputStep>) {
                        app_.input().Queue(s.event);
                    } else if constexpr (std::is_same_v<S, CommandStep>) {
                        driver_.Execute(s.body, s.text);
                    } else if constexpr (std::is_same_v<S, PauseStep>) {
                        app_.Pause();
                    } else if constexpr (std::is_same_v<S, AwaySeconds>) {
                        // The recorded seconds are handed to the clock instead of being waited
                        // for, so the replay does not depend on how long it really takes.
                        app_.clock.AdvanceRealTime(s.seconds);
                    } else if constexpr (std::is_same_v<S, ResumeStep>) {
                        app_.Resume();
                    } else if constexpr (std::is_same_v<S, SizeStep>) {
                        app_.SetScreenSize(s.width, s.height);
                        // The services are told the size as well as the app, when they are the
                        // headless kind; for any other kind the cast gives null and this is
                        // skipped.
                        if (auto* services = dynamic_cast<HeadlessAppServices*>(&app_.Services()))
                            services->SetScreenSize({s.width, s.height});
                    } else if constexpr (std::is_same_v<S, LogStep>) {
                        app_.log.Write(s.level, s.text);
                    }
                },
                step);
        }
        ++step_;
        doneInStep_ = 0;
    }
}

// ---- The runs -----------------------------------------------------------------------------

int RunReplay(const RunOptions& options, std::ostream& out, std::ostream& err, RunSummary* summary) {
    std::optional<LoadedReplay> replay = LoadReplay(options, err);
    if (!replay) return 2;
    // Its log must be the session's: a folder that takes no lock goes unmentioned.
    const std::optional<DataFolderLock> lock = LockDataFolder(replay->dataDir, err);
    // Declared after `replay`, the lock is destroyed before it, so it is gone by the time a
    // temporary folder is removed.
    if (!lock) return kExitDataFolderInUse;
    const Recording& rec = replay->recording;
    const RunOptions run = ReplayRunOptions(options, *replay);
    App app(ReplayAppOptions(*replay));
    app.gui().KeepDrawList(false);  // nothing draws it
    std::unique_ptr<SeriesWriter> series = run.series.empty() ? nullptr : std::make_unique<SeriesWriter>(app);
    // The script is empty because commands reach the driver from the recorded steps, through
    // Execute.
    RunDriver driver(app, ParsedScript{}, 0, false, rec.header.seed);
    driver.SetSeries(series.get());
    ReplayPlayer player(app, driver, rec, run);
    player.Play(options.secondsGiven ? options.seconds : 0.0);

    app.BeginShutdown();
    // The play folder's path differs from the recorded one, and a temporary one changes with each
    // run. Passing both lets the outputs and the state dump account for that where text names the
    // folder.
    const FolderAlias alias{replay->dataDir.string(), rec.header.dataDir};
    int code = WriteRunOutputs(app, run, nullptr, series.get(), out, err, alias);
    const std::string& file = options.replay;
    // Tested first because a diverged player has also stopped with steps left, and would otherwise
    // pass for a replay stopped as asked.
    if (!player.Divergence().empty()) {
        err << "brasstide: " << file << ": the replay parted from the session: " << player.Divergence() << "\n";
        code = 1;
    } else if (!player.Finished()) {
        // The recorded end is not compared here: its digests describe the state after the last
        // step, which this replay did not reach.
        out << "Replayed " << file << " up to " << app.clock.Time() << " game seconds (" << player.Frames()
            << " frames), as asked\n";
    } else if (!rec.end) {
        out << "Replayed " << file << ": " << player.Frames()
            << " frames; the recording stops there without its end (the session was cut short)\n";
    } else {
        const bool stateMatches = Sha256Hex(StateDumpText(app, alias)) == rec.end->state;
        auto player_data = ReadFile(replay->dataDir / "PlayerData.txt");
        // Any failure to read the file counts as "none", the word the recording uses for a session
        // that ended without one.
        const bool playerMatches = (player_data ? Sha256Hex(*player_data) : std::string("none")) == rec.end->player;
        if (stateMatches && playerMatches) {
            out << "Replayed " << file << ": " << player.Frames() << " frames, " << app.clock.Time()
                << " game seconds; it ends as the session did\n";
        } else {
            err << "brasstide: " << file << ": the replay ended differently from the session: "
                << (!stateMatches && !playerMatches ? "the state dump and PlayerData.txt differ"
                    : !stateMatches                 ? "the state dump differs"
                                                    : "PlayerData.txt differs")
                << "\n";
            code = 1;
        }
    }
    if (summary) *summary = {player.Frames(), app.clock.Time(), false};
    app.Shutdown();
    return code;
}

// Here the window drives the replay: Run is given the steps and the closing outputs as callbacks.
// They capture locals by reference, so `player`, `series`, `alias` and `outputs` must stay alive
// until Run returns.
int RunReplayInWindow(const RunOptions& options, std::ostream& out, std::ostream& err) {
    std::optional<LoadedReplay> replay = LoadReplay(options, err);
    if (!replay) return 2;
    const std::optional<DataFolderLock> lock = LockDataFolder(replay->dataDir, err);
    if (!lock) return kExitDataFolderInUse;
    const Recording& rec = replay->recording;
    const RunOptions run = ReplayRunOptions(options, *replay);
    // The window is opened with a log of its own, apart from the app's, which gets the session's
    // platform lines from the recorded LogStep entries.
    Log windowLog;
    WindowOptions wo;
    wo.size = {rec.header.width, rec.header.height};
    std::string error;
    auto window = DesktopWindow::Open(wo, windowLog, &error);
    if (!window) {
        err << "brasstide: no window for the replay's screenshot (" << error << ")\n";
        return 1;
    }
    App app(ReplayAppOptions(*replay));
    std::unique_ptr<SeriesWriter> series = run.series.empty() ? nullptr : std::make_unique<SeriesWriter>(app);
    RunDriver driver(app, ParsedScript{}, 0, false, rec.header.seed);
    driver.SetSeries(series.get());
    ReplayPlayer player(app, driver, rec, run);

    DesktopWindow::RunOptions ro;
    ro.screenshot = options.screenshot;
    ro.steps = [&] { player.Play(options.seconds); };
    int outputs = 0;
    const FolderAlias alias{replay->dataDir.string(), rec.header.dataDir};
    ro.ended = [&] { outputs = WriteRunOutputs(app, run, nullptr, series.get(), out, err, alias); };
    int code = window->Run(app, ro);
    if (code != 0) err << "brasstide: the screenshot could not be written to " << options.screenshot << "\n";
    // A failure from the window takes precedence; the result of writing the outputs counts only
    // when the window's code is 0.
    return code != 0 ? code : outputs;
}

}  // namespace bt::runner
