// Playing a recording back (--replay FILE): headless to its end as fast as the CPU allows,
// checking that it ends as the session did, or in a window up to --seconds for a screenshot.
// A recording of another version, with a data folder copy that does not match, or damaged, is
// refused with a message naming what differs (exit status 2).
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "apps/brasstide/HeadlessRunner.h"
#include "apps/brasstide/Recording.h"

namespace bt::runner {

class RunDriver;

// A recording checked and ready: the folder it plays in holds the session's starting files.
struct LoadedReplay {
    Recording recording;
    std::filesystem::path dataDir;
    bool temporary = false;  // dataDir is ours, removed when the replay ends
    LoadedReplay() = default;
    LoadedReplay(LoadedReplay&&) noexcept;
    LoadedReplay& operator=(LoadedReplay&&) = delete;
    ~LoadedReplay();
};

// Reads and checks --replay's file and readies its folder (--data-dir, which must be empty, or
// a temporary one). Nothing, with the message on err, when it is refused.
std::optional<LoadedReplay> LoadReplay(const RunOptions& options, std::ostream& err);

// The app options and start options a replay runs with: all from the recording.
App::Options ReplayAppOptions(const LoadedReplay& replay);
RunOptions ReplayRunOptions(const RunOptions& options, const LoadedReplay& replay);

// Plays a recording's steps into an app, from the start.
class ReplayPlayer {
public:
    ReplayPlayer(App& app, RunDriver& driver, const Recording& recording, const RunOptions& run);

    // Plays on until game time `until` is reached (0: to the last step) or the replay parts
    // from the recording (the game quit while the session ran on).
    void Play(double until = 0);
    bool Finished() const { return step_ >= recording_.steps.size(); }
    uint64_t Frames() const { return frames_; }
    // Why the replay parted from the recording; empty while it has not.
    const std::string& Divergence() const { return divergence_; }

private:
    bool Frame(bool fixed, double dt);  // false when the frame must not run

    App& app_;
    RunDriver& driver_;
    const Recording& recording_;
    const RunOptions& run_;
    size_t step_ = 0;
    uint64_t doneInStep_ = 0;  // frames of the current run of frames already played
    uint64_t frames_ = 0;
    double until_ = 0;
    std::string divergence_;
};

// --replay headless: 0 when it ends as the session did (or was cut short as asked, or the
// recording is unfinished), 1 when it ends differently, 2 when the recording is refused.
int RunReplay(const RunOptions& options, std::ostream& out, std::ostream& err, RunSummary* summary = nullptr);
// --replay with --screenshot: a window at the recorded screen size shows the moment --seconds in.
int RunReplayInWindow(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace bt::runner
