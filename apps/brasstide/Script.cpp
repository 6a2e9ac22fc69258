// Script parsing: tokenise each line, check every field, keep the first error.
#include "apps/brasstide/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace bt::runner {

// Each word is a view into the caller's text, so it is good only while that text lives. A run of
// separators counts as one, and a blank line gives no words.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsWordSeparator(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !IsWordSeparator(line[i])) ++i;
        // Separators at the end of a line leave start at the line's size; without this test they
        // would add an empty word.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

namespace {

// The whole word must be a finite number. On false, out may be untouched, so callers use it only
// after true.
bool ParseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // std::from_chars takes a leading minus but no plus, so "+1.5" is read from the 1. A lone "+"
    // leaves nothing to read and fails.
    if (*begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // The end check refuses "1.5s", where reading stops at the s. The finite check refuses "inf"
    // and "nan", which from_chars accepts.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

std::string Quoted(std::string_view s) {
    std::string q(s.substr(0, 40));
    return "'" + q + (s.size() > 40 ? "...'" : "'");
}

}  // namespace

std::string_view CommandName(const CommandBody& body) {
    // Indexed by the variant's alternative, so the names must stand in the order CommandBody lists
    // its types. A type inserted there needs its name at the same place here.
    static constexpr std::string_view names[] = {"tap",  "press", "key", "background", "clock",
                                                 "dump", "quit",  "ad",  "store",      "kill"};
    return names[body.index()];
}

namespace {

using Args = std::vector<std::string_view>;
// Each reads its command's arguments (their count already checked); on a bad one it says why.
using ArgsReader = std::optional<CommandBody> (*)(const Args& args, std::string& why);

std::optional<CommandBody> ReadTap(const Args& args, std::string& why) {
    double x, y;
    // Any finite position passes, negative ones too: the screen size is not known here.
    if (ParseNumber(args[0], x) && ParseNumber(args[1], y))
        return TapCommand{static_cast<float>(x), static_cast<float>(y)};
    why = "bad tap position " + Quoted(args[0]) + " " + Quoted(args[1]);
    return std::nullopt;
}

std::optional<CommandBody> ReadPress(const Args& args, std::string&) { return PressCommand{std::string(args[0])}; }

std::optional<CommandBody> ReadKey(const Args& args, std::string& why) {
    if (args[0] == "escape" || args[0] == "f12")
        return KeyCommand{std::string(args[0]), args[0] == "f12" ? Key::F12 : Key::Escape};
    why = "unknown key " + Quoted(args[0]) + " (known: escape, f12)";
    return std::nullopt;
}

std::optional<CommandBody> ReadBackground(const Args& args, std::string& why) {
    double s;
    if (ParseNumber(args[0], s) && s >= 0) return BackgroundCommand{s};
    why = "bad background time " + Quoted(args[0]) + " (seconds, 0 or more)";
    return std::nullopt;
}

std::optional<CommandBody> ReadClock(const Args& args, std::string& why) {
    if (auto when = LocalDateTime::ParseIso(args[0])) return ClockCommand{*when};
    why = "bad date and time " + Quoted(args[0]) + " (YYYY-MM-DDTHH:MM:SS)";
    return std::nullopt;
}

std::optional<CommandBody> ReadDump(const Args& args, std::string&) { return DumpCommand{std::string(args[0])}; }

std::optional<CommandBody> ReadQuit(const Args&, std::string&) { return QuitCommand{}; }
std::optional<CommandBody> ReadKill(const Args&, std::string&) { return KillCommand{}; }

std::optional<CommandBody> ReadAd(const Args& args, std::string& why) {
    auto format = ParseAdFormat(args[0]);
    auto answer = ParseAdAnswer(args[1]);
    // The order matters: the third test dereferences both values, which the first two have shown
    // to be present.
    if (!format)
        why = "unknown ad kind " + Quoted(args[0]) + " (known: banner, interstitial, rewarded)";
    else if (!answer)
        why = "unknown ad answer " + Quoted(args[1]) + " (known: loaded, failed, opened, closed, rewarded)";
    else if (*answer == AdAnswer::Rewarded && *format != AdFormat::RewardedVideo)
        why = "only a rewarded video can answer 'rewarded'";
    else
        return AdCommand{*format, *answer};
    return std::nullopt;
}

std::optional<CommandBody> ReadStore(const Args& args, std::string& why) {
    if (auto result = ParsePurchaseResult(args[0])) return StoreCommand{*result, std::string(args[1])};
    why = "unknown store answer " + Quoted(args[0]) + " (known: success, failed, cancelled)";
    return std::nullopt;
}

struct CommandSyntax {
    std::string_view name;
    size_t args;
    ArgsReader read;
};

// The readers index args unchecked, so the count here must cover each index its reader uses:
// ReadTap reads args[1] and needs 2.
constexpr CommandSyntax kCommands[] = {
    {"tap", 2, ReadTap},     {"press", 1, ReadPress}, {"key", 1, ReadKey},   {"background", 1, ReadBackground},
    {"clock", 1, ReadClock}, {"dump", 1, ReadDump},   {"quit", 0, ReadQuit}, {"ad", 2, ReadAd},
    {"store", 2, ReadStore}, {"kill", 0, ReadKill},
};

}  // namespace

std::optional<CommandBody> ParseCommand(std::string_view name, const std::vector<std::string_view>& args,
                                        std::string* error) {
    std::string why;
    for (const CommandSyntax& c : kCommands) {
        if (c.name != name) continue;
        if (args.size() != c.args) {
            why = "'" + std::string(name) + "' takes " + std::to_string(c.args) + " argument" +
                  (c.args == 1 ? "" : "s") + ", got " + std::to_string(args.size());
            break;
        }
        if (std::optional<CommandBody> body = c.read(args, why)) return body;
        break;
    }
    // An empty reason means that no table entry matched. A reader that returns nothing must
    // therefore set why, or its command would be reported as unknown.
    if (why.empty()) why = "unknown command " + Quoted(name);
    if (error) *error = why;
    return std::nullopt;
}

ParsedScript ParseScript(std::string_view text) {
    ParsedScript result;
    int lineNo = 0;
    size_t pos = 0;
    // Reads lineNo by reference, so the message carries the line being parsed when it is called.
    auto fail = [&](const std::string& what) {
        if (!result.error) result.error = ScriptError{lineNo, "line " + std::to_string(lineNo) + ": " + what};
    };
    // pos may equal the size: after the final newline of "at 1 quit\n" pos is 10, and one more
    // empty line is read and skipped. Setting pos to size + 1 then ends the loop.
    while (pos <= text.size() && !result.error) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // Cut before the words are split, so a # starts a comment even inside a word and no
        // argument can contain one.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto tok = Tokens(line);
        if (tok.empty()) continue;

        if (tok[0] != "at") {
            fail("expected 'at TIME COMMAND', got " + Quoted(tok[0]));
            break;
        }
        // Past this check tok[2] exists, and tok.begin() + 3 is at most the end, which gives a
        // command like quit an empty argument list.
        if (tok.size() < 3) {
            fail(tok.size() < 2 ? "missing time after 'at'" : "missing command after the time");
            break;
        }
        ScriptCommand cmd;
        cmd.line = lineNo;
        if (!ParseNumber(tok[1], cmd.at) || cmd.at < 0) {
            fail("bad time " + Quoted(tok[1]) + " (a number of seconds, 0 or more)");
            break;
        }
        std::string_view name = tok[2];
        std::vector<std::string_view> args(tok.begin() + 3, tok.end());
        std::string error;
        std::optional<CommandBody> body = ParseCommand(name, args, &error);
        if (!body) {
            fail(error);
            break;
        }
        cmd.body = std::move(*body);
        // Rebuilt from the words, so "at 1.5  tap  320 300" keeps "tap 320 300". The text is a
        // copy and outlives the script's buffer.
        for (size_t i = 2; i < tok.size(); ++i) {
            if (i > 2) cmd.text += ' ';
            cmd.text += tok[i];
        }
        result.commands.push_back(std::move(cmd));
    }
    // One bad line voids the whole script, so no caller can run the part before it.
    if (result.error) result.commands.clear();
    // RunDriver::BeforeFrame walks the list forward and stops at the first command not yet due, so
    // an early command behind a later one would run late. The stable sort turns times 2, 1, 1 into
    // 1, 1, 2 with the two equal ones in file order.
    std::stable_sort(result.commands.begin(), result.commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
    return result;
}

}  // namespace bt::runner
