// Without --headless: a window when a display is there, else a short headless demo that says
// what happened.
#pragma once

#include <iosfwd>

#include "apps/brasstide/Options.h"

namespace bt::runner {

int RunDemoOrWindow(const RunOptions& options, std::ostream& out, std::ostream& err);
// The demo alone: autoplay on the real table, then a few lines on what happened.
int RunDemo(RunOptions options, std::ostream& out, std::ostream& err);

}  // namespace bt::runner
