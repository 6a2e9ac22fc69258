// The command line of the brasstide binary (CLI11). Bad options end the run with exit code 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/render/Quality.h"

namespace bt::runner {

struct RunOptions {
    bool headless = false;
    double seconds = 60;
    bool secondsGiven = false;  // a window runs until closed unless told otherwise
    double fps = 60;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string script;
    double autoplay = 0;
    bool bell = false;  // press the bell whenever it is charged
    std::optional<LocalDateTime> clock;
    std::string dumpState;
    int width = 640;
    int height = 1136;
    bool sizeGiven = false;
    std::string screenshot;
    bool fullscreen = false;
    std::string language;                  // the device language the app reports ("Russian"); empty: the system's
    bool developer = false;                // developer aids: the screenshot button and F12
    bool demo = false;                     // set by the shell when there is no display
    bool record = false;                   // --record: keep a recording of the session
    std::string recordFile;                // where; empty: a new file in the data folder's "replays" folder
    std::string replay;                    // --replay: the recording to play back
    std::string series;                    // --series: one JSON line of economy figures per game second
    std::optional<QualityChoice> quality;  // window drawing; none: the stored setting, else auto
};

struct ParseOutcome {
    enum class Kind { Run, Exit } kind = Kind::Run;
    int exitCode = 0;
    std::string output;  // --help / --version text, or the error line
    RunOptions options;
};

ParseOutcome ParseCommandLine(int argc, const char* const* argv);

// A screen size as --size takes it: WIDTHxHEIGHT in pixels, 64 to 16384 each; nothing otherwise.
std::optional<std::pair<int, int>> ParseScreenSize(const std::string& text);

}  // namespace bt::runner
