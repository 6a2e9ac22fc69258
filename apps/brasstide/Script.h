// The headless runner's script: one timed command a line ("at 1.5 tap 320 300").
// Parsing never throws: a bad line is reported with its number and what is wrong.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Clock.h"

namespace bt::runner {

struct TapCommand {
    float x = 0, y = 0;  // screen pixels, origin top left
};
struct PressCommand {
    std::string name;
};
struct KeyCommand {
    std::string key;  // "escape"
};
struct BackgroundCommand {
    double seconds = 0;
};
struct ClockCommand {
    LocalDateTime when;
};
struct DumpCommand {
    std::string file;
};
struct QuitCommand {};

using CommandBody =
    std::variant<TapCommand, PressCommand, KeyCommand, BackgroundCommand, ClockCommand, DumpCommand, QuitCommand>;

struct ScriptCommand {
    double at = 0;  // game seconds
    int line = 0;   // 1-based line in the script file
    CommandBody body;
};

struct ScriptError {
    int line = 0;
    std::string message;  // "line 3: unknown command 'jump'"
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;  // in time order; equal times keep file order
    std::optional<ScriptError> error;     // the first bad line, if any
};

ParsedScript ParseScript(std::string_view text);
std::string_view CommandName(const CommandBody& body);

}  // namespace bt::runner
