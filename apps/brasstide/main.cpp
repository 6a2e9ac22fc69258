// Brass Tide entry point: parse the command line, then run in a window or headless.
#include <cstdlib>
#include <iostream>

#include "apps/brasstide/Demo.h"
#include "apps/brasstide/HeadlessRunner.h"
#include "apps/brasstide/Options.h"

int main(int argc, char** argv) {
    auto parsed = bt::runner::ParseCommandLine(argc, argv);
    if (parsed.kind == bt::runner::ParseOutcome::Kind::Exit) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.output;
        return parsed.exitCode;
    }
    const auto& options = parsed.options;
    if (options.headless) return bt::runner::RunHeadless(options, std::cout, std::cerr);
    return bt::runner::RunDemoOrWindow(options, std::cout, std::cerr);
}
