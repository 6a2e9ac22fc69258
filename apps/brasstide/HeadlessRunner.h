// The headless run: the same scene and frame loop with no window, driven by a script and
// --autoplay, as fast as the CPU allows. End-to-end tests go through here. The pieces every run
// shares (its app options, the start, the recorder, what is written at the end) live here too.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>

#include "apps/brasstide/Options.h"
#include "apps/brasstide/Recording.h"
#include "apps/brasstide/StateDump.h"
#include "engine/platform/App.h"
#include "engine/platform/DataFolderLock.h"

namespace bt::runner {

struct RunSummary {
    uint64_t frames = 0;
    double gameTime = 0;
    bool quit = false;  // ended by a quit rather than by --seconds
};

class Recorder;
class RunDriver;
class SeriesWriter;

// The exit status of a run refused because another game holds its data folder.
constexpr int kExitDataFolderInUse = 3;

// The data folder's lock, taken before anything of a run touches the folder and held until the
// run ends. Nothing, with a one-line message on err, when another game holds the folder. A folder
// that cannot hold the lock is no reason to refuse: the run plays, and NoteRunStart says so.
std::optional<DataFolderLock> LockDataFolder(const std::filesystem::path& dataDir, std::ostream& err);
// Before the game starts: a warning in the app's log when the lock could not be taken for a folder
// the app can use; with a recorder, that warning and the start's note on removed temporary files
// (a replay starts from a folder without them) go into the recording, then its start step.
void NoteRunStart(App& app, const DataFolderLock& lock, Recorder* recorder);

// What a headless or windowed run starts from: the data and asset folders, the seed (from the
// clock unless given) and the screen size of the command line.
App::Options AppOptionsFor(const RunOptions& options);
// The options with the device clock fixed: --clock, else now (so a recording can hold it).
RunOptions WithStartClock(const RunOptions& options);
// Sets the device clock and loads the game's first scene.
void StartGame(App& app, const RunOptions& options);

// Where --record without a file writes: <data folder>/replays/session-<start clock>.rec, with
// "-2", "-3"... when that is taken.
std::filesystem::path DefaultRecordingFile(const std::filesystem::path& dataDir, const LocalDateTime& start);
// The recorder of a run with --record, made before its app; null without --record, and null
// with *failed and a message on err when the recording cannot be started.
std::unique_ptr<Recorder> BeginRecording(const RunOptions& run, const App::Options& app, std::ostream& err,
                                         bool* failed);
RecordingHeader RecordingHeaderFor(const RunOptions& run, const App::Options& app, const std::string& language,
                                   glm::ivec2 screen);

// The end of a run, after BeginShutdown: the state dump, the recording's end, the series.
// 0, or 1 with a message on err for each that could not be written.
int WriteRunOutputs(App& app, const RunOptions& run, Recorder* recorder, const SeriesWriter* series, std::ostream& out,
                    std::ostream& err, const FolderAlias& alias = {});

// Runs --seconds of --fps fixed frames (game time k / fps), driven by the script and autoplay.
RunSummary RunFixedFrames(App& app, RunDriver& driver, const RunOptions& options);

// Exit status: 0 on a normal end or a quit; 2 for a bad script, kExitDataFolderInUse for a data
// folder another game holds (message on err). --replay runs go to RunReplay.
int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err, RunSummary* summary = nullptr);

}  // namespace bt::runner
