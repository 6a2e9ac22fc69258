// Script parsing: tokenise each line, check every field, keep the first error.
#include "apps/brasstide/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace bt::runner {
namespace {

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
        auto want = [&](size_t n) {
            if (args.size() == n) return true;
            fail("'" + std::string(name) + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") +
                 ", got " + std::to_string(args.size()));
            return false;
        };

        if (name == "tap") {
            if (!want(2)) break;
            double x, y;
            if (!ParseNumber(args[0], x) || !ParseNumber(args[1], y)) {
                fail("bad tap position " + Quoted(args[0]) + " " + Quoted(args[1]));
                break;
            }
            cmd.body = TapCommand{static_cast<float>(x), static_cast<float>(y)};
        } else if (name == "press") {
            if (!want(1)) break;
            cmd.body = PressCommand{std::string(args[0])};
        } else if (name == "key") {
            if (!want(1)) break;
            if (args[0] != "escape" && args[0] != "f12") {
                fail("unknown key " + Quoted(args[0]) + " (known: escape, f12)");
                break;
            }
            cmd.body = KeyCommand{std::string(args[0]), args[0] == "f12" ? Key::F12 : Key::Escape};
        } else if (name == "background") {
            if (!want(1)) break;
            double s;
            if (!ParseNumber(args[0], s) || s < 0) {
                fail("bad background time " + Quoted(args[0]) + " (seconds, 0 or more)");
                break;
            }
            cmd.body = BackgroundCommand{s};
        } else if (name == "clock") {
            if (!want(1)) break;
            auto when = LocalDateTime::ParseIso(args[0]);
            if (!when) {
                fail("bad date and time " + Quoted(args[0]) + " (YYYY-MM-DDTHH:MM:SS)");
                break;
            }
            cmd.body = ClockCommand{*when};
        } else if (name == "dump") {
            if (!want(1)) break;
            cmd.body = DumpCommand{std::string(args[0])};
        } else if (name == "quit") {
            if (!want(0)) break;
            cmd.body = QuitCommand{};
        } else if (name == "ad") {
            if (!want(2)) break;
            auto format = ParseAdFormat(args[0]);
            auto answer = ParseAdAnswer(args[1]);
            if (!format) {
                fail("unknown ad kind " + Quoted(args[0]) + " (known: banner, interstitial, rewarded)");
                break;
            }
            if (!answer) {
                fail("unknown ad answer " + Quoted(args[1]) + " (known: loaded, failed, opened, closed, rewarded)");
                break;
            }
            if (*answer == AdAnswer::Rewarded && *format != AdFormat::RewardedVideo) {
                fail("only a rewarded video can answer 'rewarded'");
                break;
            }
            cmd.body = AdCommand{*format, *answer};
        } else if (name == "store") {
            if (!want(2)) break;
            auto result = ParsePurchaseResult(args[0]);
            if (!result) {
                fail("unknown store answer " + Quoted(args[0]) + " (known: success, failed, cancelled)");
                break;
            }
            cmd.body = StoreCommand{*result, std::string(args[1])};
        } else {
            fail("unknown command " + Quoted(name));
            break;
        }
        result.commands.push_back(std::move(cmd));
    }
    if (result.error) result.commands.clear();
    std::stable_sort(result.commands.begin(), result.commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
    return result;
}

}  // namespace bt::runner
