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

// Options taken as text and checked once parsing is done, so a refusal says what is accepted.
struct OptionTexts {
    // Turns the command line into a ParseOutcome, which holds either options ready to run or the
    // text and exit status to end with. ParseCommandLine binds the options to a RunOptions and to
    // the raw texts here, lets CLI11 fill them, notes which were given, and hands both to
    // CheckValues. The checks convert texts into RunOptions fields one after another, and the
    // first refusal ends the run with status 2. A check that finds its option absent leaves the
    // field at its default.
    std::string clock, size, seed, language, seconds, fps, autoplay, quality;
};

// What a check says when it refuses a value; nothing when the value is good.
using Refusal = std::optional<std::string>;

// A decimal number that is the whole text and finite ("1e400", "inf" and "nan" are not).
std::optional<double> ParseNumber(const std::string& text) {
    // strtod would skip leading blanks, and for an empty text its end pointer would match the end
    // of the text and pass as 0, so both are refused first.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Each test catches something else: "5s" stops short of the end, "1e400" sets ERANGE, and
    // "inf" and "nan" read completely without an error but are not finite.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

// ---- The options, in the order --help lists them ------------------------------------------

void AddRunOptions(CLI::App& cli, RunOptions& o, OptionTexts& t) {
    // CLI11 keeps references to the bound variables and writes to them during the parse, so both
    // structs must outlive it.
    cli.add_flag("--headless", o.headless, "run without a window, as fast as the CPU allows");
    cli.add_option("--seconds", t.seconds, "game seconds to run (default 60 headless, until closed in a window)")
        ->option_text("S");
    cli.add_option("--fps", t.fps, "frames per game second, 1 to 1000 (default 60)")->option_text("F");
    cli.add_option("--seed", t.seed, "seed of every random draw (default: from the clock)");
    cli.add_option("--data-dir", o.dataDir, "the persistent data folder (default: the user's XDG data folder)");
    // ExistingFile is tested during the parse, so a missing script is refused through Parse and
    // never reaches CheckValues.
    cli.add_option("--script", o.script, "file of timed commands to run")->check(CLI::ExistingFile);
    cli.add_option("--autoplay", t.autoplay, "tap a random point of the tap zone R times per game second, 0 to 1000")
        ->option_text("R");
    cli.add_flag("--bell", o.bell, "press the bell whenever it is charged");
    cli.add_option("--clock", t.clock, "the device's local date and time at start, e.g. 2026-12-24T09:30:00");
    cli.add_option("--dump-state", o.dumpState, "write the state dump (JSON) to FILE when the run ends");
}

void AddWindowOptions(CLI::App& cli, RunOptions& o, OptionTexts& t) {
    cli.add_option("--size", t.size, "screen size in pixels, WxH (default 640x1136)");
    cli.add_option("--screenshot", o.screenshot, "write a PNG of the last frame to FILE, then exit (window)");
    cli.add_flag("--fullscreen", o.fullscreen, "start in fullscreen (window)");
}

void AddSessionOptions(CLI::App& cli, RunOptions& o) {
    // The value may be left out: a bare --record leaves recordFile empty, which BeginRecording
    // takes as a request for the default name. Whether to record at all is therefore read from the
    // option's count.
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
}

void AddDeviceOptions(CLI::App& cli, RunOptions& o, OptionTexts& t) {
    cli.add_option("--language", t.language,
                   "the device language the game sees, e.g. Russian or English (default: the system's; "
                   "English headless)")
        ->option_text("NAME");
    cli.add_option("--quality", t.quality,
                   "window drawing: auto (low on a software renderer such as llvmpipe, else high), low or high; "
                   "default: the stored choice (F4 in the window cycles it), else auto")
        ->option_text("auto|low|high");
    cli.add_flag("--developer", o.developer,
                 "developer aids: a 'capture' button at the left edge and F12 write Assets/Screenshot<n>.png "
                 "into the data folder (a window run without --screenshot)");
}

void AddScriptHelp(CLI::App& cli) {
    // This is fixed text, so a new script command shows in --help only when it is added here by
    // hand.
    cli.footer(
        "Script lines (--script FILE): 'at T COMMAND', T in game seconds; '#' starts a comment.\n"
        "  tap X Y            touch the screen pixel (x, y), origin top left\n"
        "  press NAME         click the shown button named NAME\n"
        "  key escape|f12     the escape (back) key, or F12\n"
        "  background S       go to the background for S seconds of real time\n"
        "  clock ISO          set the device's local date and time\n"
        "  dump FILE          write the state dump after this frame\n"
        "  quit               end the run as closing the game does\n"
        "  kill               end the process at once by SIGKILL, as a crash does: nothing is saved\n"
        "  ad KIND ANSWER     the stand-in ad network answers: KIND banner|interstitial|rewarded,\n"
        "                     ANSWER loaded|failed|opened|closed, or rewarded (rewarded videos)\n"
        "  store RESULT ID    the stand-in store answers a purchase: success|failed|cancelled");
}

// ---- Parsing ------------------------------------------------------------------------------

void EndWith(ParseOutcome& out, int exitCode, std::string output) {
    // Changes only how the run ends; options filled in so far stay in the outcome, and a caller
    // must look at the kind before using them.
    out.kind = ParseOutcome::Kind::Exit;
    out.exitCode = exitCode;
    out.output = std::move(output);
}

// False when the run ends here: help, version, or an option CLI11 refuses.
bool Parse(CLI::App& cli, int argc, const char* const* argv, ParseOutcome& out) {
    // CLI11 reports help and version as exceptions derived from ParseError, so their handlers must
    // stand before the general one, or asking for help would end with status 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        EndWith(out, 0, cli.help());
        return false;
    } catch (const CLI::CallForVersion&) {
        EndWith(out, 0, std::string("brasstide ") + BT_VERSION + "\n");
        return false;
    } catch (const CLI::ParseError& e) {
        EndWith(out, 2, std::string("brasstide: ") + e.what() + "\n");
        return false;
    }
    return true;
}

// ---- Checks, once parsing is done ---------------------------------------------------------

// A number option that was given must read as a number `fits` accepts.
Refusal CheckNumber(const CLI::App& cli, const char* name, const std::string& text, bool (*fits)(double),
                    const std::string& refusal, double& to) {
    // The count tells an absent option from one given an empty value: the first keeps the default
    // in "to", the second goes on and is refused by ParseNumber.
    if (cli.count(name) == 0) return std::nullopt;
    const std::optional<double> v = ParseNumber(text);
    // The number is stored only after both tests, so a refused value never reaches the options.
    if (!v || !fits(*v)) return refusal + text;
    to = *v;
    return std::nullopt;
}

Refusal CheckNumbers(const CLI::App& cli, const OptionTexts& t, RunOptions& o) {
    // Zero is refused because a run of no length would play no frames; infinity has already been
    // turned away by ParseNumber.
    if (Refusal r = CheckNumber(
            cli, "--seconds", t.seconds, [](double v) { return v > 0; },
            "--seconds: must be a number of seconds greater than 0, got ", o.seconds))
        return r;
    // Both ends are accepted. The lower bound also keeps zero away from RunFixedFrames, which
    // divides by this value.
    if (Refusal r = CheckNumber(
            cli, "--fps", t.fps, [](double v) { return v >= 1 && v <= 1000; },
            "--fps: must be a number of frames a second from 1 to 1000, got ", o.fps))
        return r;
    // Past a tap a frame at the fastest frame rate a rate is no rate: a huge one never ended its
    // first frame.
    return CheckNumber(
        cli, "--autoplay", t.autoplay, [](double v) { return v >= 0 && v <= 1000; },
        "--autoplay: must be a number of taps a second from 0 to 1000, got ", o.autoplay);
}

Refusal CheckQuality(const CLI::App& cli, const std::string& text, RunOptions& o) {
    if (cli.count("--quality") == 0) return std::nullopt;
    // The parsed choice is stored before it is tested, so a refused word leaves quality unset.
    o.quality = ParseQualityChoice(text);
    if (!o.quality) return "--quality: must be auto, low or high, got " + text;
    return std::nullopt;
}

Refusal CheckSeed(const std::string& text, RunOptions& o) {
    if (text.empty()) return std::nullopt;
    try {
        size_t used = 0;
        unsigned long long v = std::stoull(text, &used);
        // stoull stops at the first character it cannot use: "12ab" gives 12 with used at 2 of 4.
        // The throw joins stoull's own exceptions for no digits or too large a number, so they
        // share one message.
        if (used != text.size() || text[0] == '-') throw std::invalid_argument("seed");
        o.seed = v;
    } catch (const std::exception&) {
        return "--seed: must be a whole number 0 or more, got " + text;
    }
    return std::nullopt;
}

Refusal CheckClock(const std::string& text, RunOptions& o) {
    if (text.empty()) return std::nullopt;
    // ParseIso gives nothing for a text it cannot read, so the clock is set only when the text is
    // a valid time.
    o.clock = LocalDateTime::ParseIso(text);
    if (!o.clock) return "--clock: '" + text + "' is not a date and time like 2026-12-24T09:30:00";
    return std::nullopt;
}

Refusal CheckSize(const std::string& text, RunOptions& o) {
    if (text.empty()) return std::nullopt;
    const auto size = ParseScreenSize(text);
    if (!size) return "--size: must be WIDTHxHEIGHT in pixels, 64 to 16384 each, got " + text;
    o.width = size->first;
    o.height = size->second;
    // Lets the window run tell a requested size from the default: WindowOptionsFor passes a size
    // on only when this is set.
    o.sizeGiven = true;
    return std::nullopt;
}

Refusal CheckLanguage(const std::string& text, RunOptions& o) {
    if (text.empty()) return std::nullopt;
    // The canonical name is kept, not the text as typed; an empty result means the name was not
    // recognised.
    o.language = CanonicalLanguageName(text);
    if (o.language.empty()) return "--language: '" + text + "' is not a language name such as English or Russian";
    return std::nullopt;
}

// Everything that shapes a session comes from its recording.
Refusal CheckReplayAlone(const CLI::App& cli, const RunOptions& o) {
    if (o.replay.empty()) return std::nullopt;
    // These are looked up by count, so even a value equal to the recorded one is refused. Options
    // outside the list, such as --dump-state and --series, may go with a replay.
    for (const char* name :
         {"--seed", "--clock", "--script", "--autoplay", "--fps", "--size", "--language", "--record", "--bell"})
        if (cli.count(name) > 0)
            return std::string(name) + " cannot go with --replay: the recording holds the session's own";
    return std::nullopt;
}

// An empty file or folder name (an unset shell variable, say) is refused: the data folder would
// silently be the player's own, and an asked-for output would silently not be written.
Refusal CheckPaths(const CLI::App& cli, const RunOptions& o) {
    // The names must match the registered options exactly, since count looks them up by name.
    // --script and --replay are not here because ExistingFile already refuses an empty name.
    const std::pair<const char*, const std::string*> paths[] = {{"--data-dir", &o.dataDir},
                                                                {"--dump-state", &o.dumpState},
                                                                {"--series", &o.series},
                                                                {"--screenshot", &o.screenshot}};
    for (const auto& [name, value] : paths)
        if (cli.count(name) > 0 && value->empty())
            return std::string(name) + ": must name a file or folder, got nothing";
    return std::nullopt;
}

Refusal CheckValues(const CLI::App& cli, const OptionTexts& t, RunOptions& o) {
    // The order decides which message a user sees when several values are bad. The replay check
    // comes last, so "--replay FILE --fps abc" is refused for the number, not for the combination.
    if (Refusal r = CheckNumbers(cli, t, o)) return r;
    if (Refusal r = CheckPaths(cli, o)) return r;
    if (Refusal r = CheckQuality(cli, t.quality, o)) return r;
    if (Refusal r = CheckSeed(t.seed, o)) return r;
    if (Refusal r = CheckClock(t.clock, o)) return r;
    if (Refusal r = CheckSize(t.size, o)) return r;
    if (Refusal r = CheckLanguage(t.language, o)) return r;
    return CheckReplayAlone(cli, o);
}

}  // namespace

std::optional<std::pair<int, int>> ParseScreenSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    std::istringstream in(text);
    // The final read must fail: "640x1136px" leaves a "p" behind and is refused. Streams skip
    // blanks, so "640 x 1136" is accepted, and a number too large for int fails the first read.
    // The limits 64 and 16384 are themselves allowed.
    if (!(in >> w >> x >> h) || (x != 'x' && x != 'X') || (in >> extra) || w < 64 || h < 64 || w > 16384 || h > 16384)
        return std::nullopt;
    return std::make_pair(w, h);
}

ParseOutcome ParseCommandLine(int argc, const char* const* argv) {
    ParseOutcome out;
    // A reference into the outcome, so what CLI11 and the checks write is already in the value
    // returned.
    RunOptions& o = out.options;
    CLI::App cli{"Brass Tide: a 3D coin-pusher arcade game", "brasstide"};
    cli.set_version_flag("--version", std::string("brasstide ") + BT_VERSION);
    OptionTexts texts;
    AddRunOptions(cli, o, texts);
    AddWindowOptions(cli, o, texts);
    AddSessionOptions(cli, o);
    AddDeviceOptions(cli, o, texts);
    AddScriptHelp(cli);
    if (!Parse(cli, argc, argv, out)) return out;

    // Counts mean something only after the parse. The window run needs this one because without
    // --seconds it lasts until the window is closed, whatever the default number is.
    o.secondsGiven = cli.count("--seconds") > 0;
    o.record = cli.count("--record") > 0;
    if (Refusal r = CheckValues(cli, texts, o)) EndWith(out, 2, "brasstide: " + *r + "\n");
    return out;
}

}  // namespace bt::runner
