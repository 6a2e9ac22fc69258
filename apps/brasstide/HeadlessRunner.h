// The headless run: the same scene and frame loop with no window, driven by a script and
// --autoplay, as fast as the CPU allows. End-to-end tests go through here.
#pragma once

#include <iosfwd>

#include "apps/brasstide/Options.h"
#include "engine/platform/App.h"

namespace bt::runner {

struct RunSummary {
    uint64_t frames = 0;
    double gameTime = 0;
    bool quit = false;  // ended by a quit rather than by --seconds
};

// What a headless or windowed run starts from: the data and asset folders, the seed (from the
// clock unless given) and the screen size of the command line.
App::Options AppOptionsFor(const RunOptions& options);
// Sets the device clock and loads the game's first scene.
void StartGame(App& app, const RunOptions& options);

class RunDriver;

// Runs --seconds of --fps fixed frames (game time k / fps), driven by the script and autoplay.
RunSummary RunFixedFrames(App& app, RunDriver& driver, const RunOptions& options);

// Exit status: 0 on a normal end or a quit; 2 for a bad script (message on err).
int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err, RunSummary* summary = nullptr);

}  // namespace bt::runner
