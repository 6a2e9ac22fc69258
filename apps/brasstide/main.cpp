// Brass Tide entry point: parse the command line, then run in a window or headless.
#include <cstdlib>
#include <iostream>

#include "apps/brasstide/Demo.h"
#include "apps/brasstide/HeadlessRunner.h"
#include "apps/brasstide/Options.h"
#include "apps/brasstide/Replay.h"

int main(int argc, char** argv) {
    auto parsed = bt::runner::ParseCommandLine(argc, argv);
    if (parsed.kind == bt::runner::ParseOutcome::Kind::Exit) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.output;
        return parsed.exitCode;
    }
    const auto& options = parsed.options;
    // A replay runs headless unless it is to show a moment of itself.
    if (!options.replay.empty() && !options.screenshot.empty() && !options.headless)
        return bt::runner::RunReplayInWindow(options, std::cout, std::cerr);
    if (options.headless || !options.replay.empty()) return bt::runner::RunHeadless(options, std::cout, std::cerr);
    return bt::runner::RunDemoOrWindow(options, std::cout, std::cerr);
}
