// Command-line parsing: every option has a one-line meaning; values are checked here so the
// run itself never starts with a bad one.
#include "apps/brasstide/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include <CLI/CLI.hpp>

#include "engine/platform/AppServices.h"

namespace bt::runner {
namespace {

// A decimal number that is the whole text and finite ("1e400", "inf" and "nan" are not).
std::optional<double> ParseNumber(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

ParseOutcome ParseCommandLine(int argc, const char* const* argv) {
    ParseOutcome out;
    RunOptions& o = out.options;
    CLI::App cli{"Brass Tide: a 3D coin-pusher arcade game", "brasstide"};
    cli.set_version_flag("--version", std::string("brasstide ") + BT_VERSION);
    std::string clock, size, seedText, language, secondsText, fpsText, autoplayText, qualityText;

    cli.add_flag("--headless", o.headless, "run without a window, as fast as the CPU allows");
    // Numbers are taken as text and checked below, so a refusal says what is accepted.
    CLI::Option* seconds =
        cli.add_option("--seconds", secondsText, "game seconds to run (default 60 headless, until closed in a window)")
            ->option_text("S");
    CLI::Option* fps =
        cli.add_option("--fps", fpsText, "frames per game second, 1 to 1000 (default 60)")->option_text("F");
    cli.add_option("--seed", seedText, "seed of every random draw (default: from the clock)");
    cli.add_option("--data-dir", o.dataDir, "the persistent data folder (default: the user's XDG data folder)");
    cli.add_option("--script", o.script, "file of timed commands to run")->check(CLI::ExistingFile);
    CLI::Option* autoplay =
        cli.add_option("--autoplay", autoplayText, "tap a random point of the tap zone R times per game second")
            ->option_text("R");
    cli.add_flag("--bell", o.bell, "press the bell whenever it is charged");
    cli.add_option("--clock", clock, "the device's local date and time at start, e.g. 2026-12-24T09:30:00");
    cli.add_option("--dump-state", o.dumpState, "write the state dump (JSON) to FILE when the run ends");
    cli.add_option("--size", size, "screen size in pixels, WxH (default 640x1136)");
    cli.add_option("--screenshot", o.screenshot, "write a PNG of the last frame to FILE, then exit (window)");
    cli.add_flag("--fullscreen", o.fullscreen, "start in fullscreen (window)");
    CLI::Option* record =
        cli.add_option("--record", o.recordFile,
                       "write a recording of this session to FILE (default: a new file in the data folder's "
                       "replays folder), its starting data files beside it in FILE.data")
            ->expected(0, 1)
            ->option_text("[FILE]");
    cli.add_option("--replay", o.replay,
                   "play a recording back (headless, or in a window with --screenshot) and check that it ends as "
                   "the session did")
        ->check(CLI::ExistingFile)
        ->option_text("FILE");
    cli.add_option("--series", o.series, "write one JSON line of purse, level and coin counts per game second")
        ->option_text("FILE");
    cli.add_option("--language", language,
                   "the device language the game sees, e.g. Russian or English (default: the system's; "
                   "English headless)")
        ->option_text("NAME");
    CLI::Option* quality =
        cli.add_option("--quality", qualityText,
                       "window drawing: auto (low on a software renderer such as llvmpipe, else high), low or high; "
                       "default: the stored choice (F4 in the window cycles it), else auto")
            ->option_text("auto|low|high");
    cli.add_flag("--developer", o.developer,
                 "developer aids: a 'capture' button at the left edge and F12 write Assets/Screenshot<n>.png "
                 "into the data folder");
    cli.footer(
        "Script lines (--script FILE): 'at T COMMAND', T in game seconds; '#' starts a comment.\n"
        "  tap X Y            touch the screen pixel (x, y), origin top left\n"
        "  press NAME         click the shown button named NAME\n"
        "  key escape|f12     the escape (back) key, or F12\n"
        "  background S       go to the background for S seconds of real time\n"
        "  clock ISO          set the device's local date and time\n"
        "  dump FILE          write the state dump after this frame\n"
        "  quit               end the run as closing the game does\n"
        "  ad KIND ANSWER     the stand-in ad network answers: KIND banner|interstitial|rewarded,\n"
        "                     ANSWER loaded|failed|opened|closed, or rewarded (rewarded videos)\n"
        "  store RESULT ID    the stand-in store answers a purchase: success|failed|cancelled");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out.kind = ParseOutcome::Kind::Exit;
        out.output = cli.help();
        return out;
    } catch (const CLI::CallForVersion&) {
        out.kind = ParseOutcome::Kind::Exit;
        out.output = std::string("brasstide ") + BT_VERSION + "\n";
        return out;
    } catch (const CLI::ParseError& e) {
        out.kind = ParseOutcome::Kind::Exit;
        out.exitCode = 2;
        out.output = std::string("brasstide: ") + e.what() + "\n";
        return out;
    }

    o.secondsGiven = seconds->count() > 0;
    o.record = record->count() > 0;
    auto fail = [&](const std::string& message) {
        out.kind = ParseOutcome::Kind::Exit;
        out.exitCode = 2;
        out.output = "brasstide: " + message + "\n";
        return out;
    };
    if (seconds->count() > 0) {
        const std::optional<double> v = ParseNumber(secondsText);
        if (!v || *v <= 0) return fail("--seconds: must be a number of seconds greater than 0, got " + secondsText);
        o.seconds = *v;
    }
    if (fps->count() > 0) {
        const std::optional<double> v = ParseNumber(fpsText);
        if (!v || *v < 1 || *v > 1000)
            return fail("--fps: must be a number of frames a second from 1 to 1000, got " + fpsText);
        o.fps = *v;
    }
    if (autoplay->count() > 0) {
        const std::optional<double> v = ParseNumber(autoplayText);
        if (!v || *v < 0) return fail("--autoplay: must be a number of taps a second, 0 or more, got " + autoplayText);
        o.autoplay = *v;
    }
    if (quality->count() > 0) {
        o.quality = ParseQualityChoice(qualityText);
        if (!o.quality) return fail("--quality: must be auto, low or high, got " + qualityText);
    }
    if (!seedText.empty()) {
        try {
            size_t used = 0;
            unsigned long long v = std::stoull(seedText, &used);
            if (used != seedText.size() || seedText[0] == '-') throw std::invalid_argument("seed");
            o.seed = v;
        } catch (const std::exception&) {
            return fail("--seed: must be a whole number 0 or more, got " + seedText);
        }
    }
    if (!clock.empty()) {
        o.clock = LocalDateTime::ParseIso(clock);
        if (!o.clock) return fail("--clock: '" + clock + "' is not a date and time like 2026-12-24T09:30:00");
    }
    if (!size.empty()) {
        int w = 0, h = 0;
        char x = 0, extra = 0;
        std::istringstream in(size);
        if (!(in >> w >> x >> h) || (x != 'x' && x != 'X') || (in >> extra) || w < 64 || h < 64 || w > 16384 ||
            h > 16384)
            return fail("--size: must be WIDTHxHEIGHT in pixels, 64 to 16384 each, got " + size);
        o.width = w;
        o.height = h;
        o.sizeGiven = true;
    }
    if (!language.empty()) {
        o.language = CanonicalLanguageName(language);
        if (o.language.empty())
            return fail("--language: '" + language + "' is not a language name such as English or Russian");
    }
    if (!o.replay.empty()) {
        // Everything that shapes a session comes from its recording.
        for (const char* name :
             {"--seed", "--clock", "--script", "--autoplay", "--fps", "--size", "--language", "--record", "--bell"})
            if (cli.count(name) > 0)
                return fail(std::string(name) + " cannot go with --replay: the recording holds the session's own");
    }
    return out;
}

}  // namespace bt::runner
