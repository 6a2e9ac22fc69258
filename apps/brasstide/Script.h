// The headless runner's script: one timed command a line ("at 1.5 tap 320 300").
// Parsing never throws: a bad line is reported with its number and what is wrong.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/platform/Input.h"
#include "engine/platform/StandInAdClient.h"
#include "engine/platform/StoreBridge.h"

namespace bt::runner {

struct TapCommand {
    float x = 0, y = 0;  // screen pixels, origin top left
};
struct PressCommand {
    std::string name;
};
struct KeyCommand {
    std::string key;  // "escape", "f12"
    Key code = Key::Escape;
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
// Ends the process at once by SIGKILL, as a crash or the system would: nothing more is saved.
struct KillCommand {};
// The stand-in ad network's answer: "ad interstitial loaded", "ad rewarded rewarded", ...
struct AdCommand {
    AdFormat format = AdFormat::Interstitial;
    AdAnswer answer = AdAnswer::Loaded;
};
// The stand-in store's answer for a product: "store success coins_120", ...
struct StoreCommand {
    PurchaseResult result = PurchaseResult::Succeeded;
    std::string product;
};

using CommandBody = std::variant<TapCommand, PressCommand, KeyCommand, BackgroundCommand, ClockCommand, DumpCommand,
                                 QuitCommand, AdCommand, StoreCommand, KillCommand>;

struct ScriptCommand {
    double at = 0;  // game seconds
    int line = 0;   // 1-based line in the script file
    CommandBody body;
    std::string text;  // the command without its time, one space between words: what a recording keeps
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

// What parts the words of a line: a space or a tab (a carriage return counts as a space).
inline bool IsWordSeparator(char c) { return c == ' ' || c == '\t' || c == '\r'; }
// The words of a line, split at those.
std::vector<std::string_view> Tokens(std::string_view line);
// One command without its time ("press PlayButton"), as a script line or a recording holds it:
// nothing, with *error saying what is wrong ("'tap' takes 2 arguments, got 1"), when it is none.
std::optional<CommandBody> ParseCommand(std::string_view name, const std::vector<std::string_view>& args,
                                        std::string* error);

}  // namespace bt::runner
