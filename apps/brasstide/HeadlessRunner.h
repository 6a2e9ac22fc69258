// The headless run: the same scene and frame loop with no window, driven by a script and
// --autoplay, as fast as the CPU allows. End-to-end tests go through here.
#pragma once

#include <iosfwd>

#include "apps/brasstide/Options.h"

namespace bt::runner {

struct RunSummary {
    uint64_t frames = 0;
    double gameTime = 0;
    bool quit = false;  // ended by a quit rather than by --seconds
};

// Exit status: 0 on a normal end or a quit; 2 for a bad script (message on err).
int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err, RunSummary* summary = nullptr);

}  // namespace bt::runner
