// Script parsing: tokenise each line, check every field, keep the first error.
#include "apps/brasstide/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace bt::runner {

std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

namespace {

bool ParseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (*begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

std::string Quoted(std::string_view s) {
    std::string q(s.substr(0, 40));
    return "'" + q + (s.size() > 40 ? "...'" : "'");
}

}  // namespace

std::string_view CommandName(const CommandBody& body) {
    static constexpr std::string_view names[] = {"tap",  "press", "key", "background", "clock",
                                                 "dump", "quit",  "ad",  "store"};
    return names[body.index()];
}

std::optional<CommandBody> ParseCommand(std::string_view name, const std::vector<std::string_view>& args,
                                        std::string* error) {
    auto fail = [&](const std::string& what) -> std::optional<CommandBody> {
        if (error) *error = what;
        return std::nullopt;
    };
    auto count = [&](size_t n) {
        return "'" + std::string(name) + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") + ", got " +
               std::to_string(args.size());
    };
    if (name == "tap") {
        if (args.size() != 2) return fail(count(2));
        double x, y;
        if (!ParseNumber(args[0], x) || !ParseNumber(args[1], y))
            return fail("bad tap position " + Quoted(args[0]) + " " + Quoted(args[1]));
        return TapCommand{static_cast<float>(x), static_cast<float>(y)};
    }
    if (name == "press") {
        if (args.size() != 1) return fail(count(1));
        return PressCommand{std::string(args[0])};
    }
    if (name == "key") {
        if (args.size() != 1) return fail(count(1));
        if (args[0] != "escape" && args[0] != "f12")
            return fail("unknown key " + Quoted(args[0]) + " (known: escape, f12)");
        return KeyCommand{std::string(args[0]), args[0] == "f12" ? Key::F12 : Key::Escape};
    }
    if (name == "background") {
        if (args.size() != 1) return fail(count(1));
        double s;
        if (!ParseNumber(args[0], s) || s < 0)
            return fail("bad background time " + Quoted(args[0]) + " (seconds, 0 or more)");
        return BackgroundCommand{s};
    }
    if (name == "clock") {
        if (args.size() != 1) return fail(count(1));
        auto when = LocalDateTime::ParseIso(args[0]);
        if (!when) return fail("bad date and time " + Quoted(args[0]) + " (YYYY-MM-DDTHH:MM:SS)");
        return ClockCommand{*when};
    }
    if (name == "dump") {
        if (args.size() != 1) return fail(count(1));
        return DumpCommand{std::string(args[0])};
    }
    if (name == "quit") {
        if (!args.empty()) return fail(count(0));
        return QuitCommand{};
    }
    if (name == "ad") {
        if (args.size() != 2) return fail(count(2));
        auto format = ParseAdFormat(args[0]);
        auto answer = ParseAdAnswer(args[1]);
        if (!format) return fail("unknown ad kind " + Quoted(args[0]) + " (known: banner, interstitial, rewarded)");
        if (!answer)
            return fail("unknown ad answer " + Quoted(args[1]) + " (known: loaded, failed, opened, closed, rewarded)");
        if (*answer == AdAnswer::Rewarded && *format != AdFormat::RewardedVideo)
            return fail("only a rewarded video can answer 'rewarded'");
        return AdCommand{*format, *answer};
    }
    if (name == "store") {
        if (args.size() != 2) return fail(count(2));
        auto result = ParsePurchaseResult(args[0]);
        if (!result) return fail("unknown store answer " + Quoted(args[0]) + " (known: success, failed, cancelled)");
        return StoreCommand{*result, std::string(args[1])};
    }
    return fail("unknown command " + Quoted(name));
}

ParsedScript ParseScript(std::string_view text) {
    ParsedScript result;
    int lineNo = 0;
    size_t pos = 0;
    auto fail = [&](const std::string& what) {
        if (!result.error) result.error = ScriptError{lineNo, "line " + std::to_string(lineNo) + ": " + what};
    };
    while (pos <= text.size() && !result.error) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto tok = Tokens(line);
        if (tok.empty()) continue;

        if (tok[0] != "at") {
            fail("expected 'at TIME COMMAND', got " + Quoted(tok[0]));
            break;
        }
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
        for (size_t i = 2; i < tok.size(); ++i) {
            if (i > 2) cmd.text += ' ';
            cmd.text += tok[i];
        }
        result.commands.push_back(std::move(cmd));
    }
    if (result.error) result.commands.clear();
    std::stable_sort(result.commands.begin(), result.commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
    return result;
}

}  // namespace bt::runner
