// Recording text: one entry a line, numbers in their shortest exact form, texts escaped so a
// line never breaks. Sections: names and numbers; which commands; writer; parser.
#include "apps/brasstide/Recording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>

namespace bt::runner {
namespace {

// ---- Names and numbers --------------------------------------------------------------------

using Kind = InputEvent::Kind;

// The pointer and finger events, one line each: "mouse down X Y", "finger begin F X Y".
struct EventName {
    Kind kind;
    std::string_view device;
    std::string_view verb;
};
// Read both ways: EventLine finds a row by its kind, PointerEntry by its device and verb, so a row
// added here teaches the writer and the parser at once. The device word also decides the shape of
// the line, since "finger" rows carry a finger number before the position.
constexpr EventName kEventNames[] = {{Kind::MouseDown, "mouse", "down"},     {Kind::MouseUp, "mouse", "up"},
                                     {Kind::MouseMove, "mouse", "move"},     {Kind::TouchBegin, "finger", "begin"},
                                     {Kind::TouchMove, "finger", "move"},    {Kind::TouchEnd, "finger", "end"},
                                     {Kind::TouchCancel, "finger", "cancel"}};

// Keys as "key NAME"; a new key is one more row.
struct KeyName {
    Key key;
    std::string_view name;
};
// KeyEntry accepts just the names in this table, so a key needs its row here before a recording
// that holds it can be read back.
constexpr KeyName kKeyNames[] = {{Key::Escape, "escape"}, {Key::F12, "f12"}};

// Indexed by the number of the LogLevel when writing, and cast back from the index in LogEntry, so
// the order must match the enum's. LogEntry also counts to three by hand; a new level needs both
// places changed.
constexpr std::string_view kLevelNames[] = {"info", "warning", "error"};

// Texts (log lines, file names) keep to one line: backslash and control bytes are escaped.
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // A plain char may be signed, and the bytes of a UTF-8 letter would then be negative and
        // pass the test for control bytes below. As unsigned they are 0x80 or more and go through
        // as they are.
        auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            // Left raw at the end of a text, a carriage return would be lost: Parser::Run strips
            // one from the end of each line.
            out += "\\r";
        } else if (u < 0x20 || u == 0x7f) {
            // Backslash, x, two digits and the closing zero make five; byte 27 becomes \x1b.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The reverse of Escape, and a little wider: \x41 reads as "A" although Escape leaves that letter
// alone. An unknown or unfinished escape gives nothing instead of a guess.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the text has none
        // and fails.
        if (++i >= text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 'x': {
                // Here i stands on the x, and both digits after it must exist. In a text of just
                // \x1, i is 1 and the size 3, so 1 + 2 >= 3 fails before text[3] is read.
                if (i + 2 >= text.size()) return std::nullopt;
                int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
                if (hi < 0 || lo < 0) return std::nullopt;
                out += static_cast<char>(hi * 16 + lo);
                // Passes the two digits but for the last step, which the loop's own ++i takes.
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return out;
}

// Without a precision, to_chars gives the shortest text that reads back as the very same value.
// This is what lets a replay get the same bits the session had.
template <class T>
std::string Shortest(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// True when the whole text is one number: "12a", " 12" and "+12" fail, and so does a value too
// large for T. `out` may be changed even when the result is false ("12a" leaves 12), so use it
// after success alone.
template <class T>
bool ParseExact(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars also reads "inf" and "nan". A NaN would slip through the range checks of the
    // callers, because both `x < 0` and `x > 60` are false for it.
    if constexpr (std::is_floating_point_v<T>) {
        if (ec == std::errc() && !std::isfinite(out)) return false;
    }
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Reads both forms FrameLength writes: a fraction such as "1/60", or a plain decimal. The fraction
// is divided as doubles, the same division FrameLength tested, so the result has the same bits.
bool ParseFrameLength(std::string_view text, double& out) {
    if (auto slash = text.find('/'); slash != std::string_view::npos) {
        uint64_t p = 0, q = 0;
        if (!ParseExact(text.substr(0, slash), p) || !ParseExact(text.substr(slash + 1), q) || q == 0 || p > 1000000 ||
            q > 1000000)
            return false;
        out = static_cast<double>(p) / static_cast<double>(q);
        return true;
    }
    if (!ParseExact(text, out)) return false;
    if (out == 0) out = 0;  // "-0" is a length of nothing, as "0" is, and writes back as that
    return true;
}

// For error messages: the first 40 bytes, with dots when more follow. The text is cut before it is
// escaped, so an escape is not split and the message stays on one line.
std::string Quoted(std::string_view s) {
    std::string q = Escape(s.substr(0, 40));
    return "'" + q + (s.size() > 40 ? "...'" : "'");
}

// One event without its line break, which the callers add. Finger 2 beginning at 10.5, 20 gives
// "finger begin 2 10.5 20".
std::string EventLine(const InputEvent& e) {
    if (e.kind == Kind::Key) {
        for (const KeyName& k : kKeyNames)
            if (k.key == e.key) return "key " + std::string(k.name);
        return "key unknown";
    }
    for (const EventName& n : kEventNames) {
        if (n.kind != e.kind) continue;
        std::string line = std::string(n.device) + " " + std::string(n.verb) + " ";
        if (n.device == "finger") line += std::to_string(e.finger) + " ";
        return line + ExactNumber(e.position.x) + " " + ExactNumber(e.position.y);
    }
    return "mouse move 0 0";
}

// ---- Which commands -----------------------------------------------------------------------

struct RecordedKind {
    // std::visit needs an answer for each type in CommandBody, so a new command has to be decided
    // here: true when a replay must run it again, false when its effect is recorded by other steps
    // or has no place in a replay.
    bool operator()(const TapCommand&) const { return false; }   // its pointer events are recorded
    bool operator()(const KeyCommand&) const { return false; }   // its key event is recorded
    bool operator()(const DumpCommand&) const { return false; }  // output: a replay writes no files
    bool operator()(const KillCommand&) const { return false; }  // the recording ends as a crash's does
    bool operator()(const PressCommand&) const { return true; }
    bool operator()(const BackgroundCommand&) const { return true; }
    bool operator()(const ClockCommand&) const { return true; }
    bool operator()(const QuitCommand&) const { return true; }
    bool operator()(const AdCommand&) const { return true; }
    bool operator()(const StoreCommand&) const { return true; }
};

}  // namespace

// Asked on both sides: Recorder::Command leaves out what this refuses, and CommandEntry rejects a
// recording that holds such a line.
bool RecordedAsCommand(const CommandBody& body) { return std::visit(RecordedKind{}, body); }

// Two overloads, because a float widened to double would print digits it does not need: 0.1f is
// "0.1" as a float but "0.10000000149011612" as a double.
std::string ExactNumber(double value) { return Shortest(value); }
std::string ExactNumber(float value) { return Shortest(value); }

// Looks for the smallest denominator up to 1000 whose fraction gives exactly `dt`. A sixtieth of a
// second becomes "1/60" and 0.016 becomes "2/125", both shorter or clearer than their digits.
// Zero, lengths over 60 and lengths with no such fraction are written as decimals.
std::string FrameLength(double dt) {
    if (dt > 0 && dt <= 60) {
        for (uint64_t q = 1; q <= 1000; ++q) {
            // The product can miss the whole number by a rounding error, so it is rounded first,
            // and the division below then decides whether the fraction is exact. For small q the
            // numerator rounds to 0 and is passed over.
            const double p = std::round(dt * static_cast<double>(q));
            if (p >= 1 && p <= 1000000 && p / static_cast<double>(q) == dt)
                return Shortest(static_cast<uint64_t>(p)) + "/" + std::to_string(q);
        }
    }
    return Shortest(dt);
}

// ---- Writer -------------------------------------------------------------------------------

RecordingWriter::RecordingWriter(const RecordingHeader& h) {
    // The magic word and the format come first because Parser::Line accepts no other entry before
    // them. The remaining header lines may come in any order as far as the parser cares, but all
    // of them before the first step.
    text_ = std::string(kRecordingMagic) + " " + std::to_string(kRecordingFormat) + "\n";
    text_ += "version " + Escape(h.version) + "\n";
    text_ += "seed " + std::to_string(h.seed) + "\n";
    text_ += "device-time " + h.clock.ToIso() + "\n";
    text_ += "language " + Escape(h.language) + "\n";
    text_ += "screen " + std::to_string(h.width) + " " + std::to_string(h.height) + "\n";
    text_ += "fps " + ExactNumber(h.fps) + "\n";
    // Left out when empty; Parser::Run does not count this key among those a header must have.
    if (!h.dataDir.empty()) text_ += "data-dir " + Escape(h.dataDir) + "\n";
    // The name stands last so that it may contain blanks: the parser takes everything after the
    // third word as the name.
    for (const DataFileDigest& f : h.data)
        text_ += "data " + std::to_string(f.size) + " " + f.sha256 + " " + Escape(f.name) + "\n";
}

namespace {

constexpr size_t kMaxPendingRuns = 64;  // then all but the last run are written out
// Bounds the length of a written "ms" line; the parser takes a line with any number of values.
constexpr size_t kMsPerLine = 40;

// A frame length of whole milliseconds: n, else nothing.
std::optional<int> WholeMilliseconds(double dt) {
    // MillisecondsEntry reads n back as n / 1000.0, so the test here is that same division,
    // compared exactly. 0.016 gives 16; a sixtieth of a second rounds to 17, but 0.017 is another
    // length, so it gives nothing. The upper limit is the parser's too.
    const double n = std::round(dt * 1000.0);
    if (n < 0 || n > 60000 || n / 1000.0 != dt) return std::nullopt;
    return static_cast<int>(n);
}

// The steps that stand alone, one line each. Frames and input are merged with their neighbours
// first, by the writer itself.
struct StepLine {
    std::string operator()(const StartStep&) const { return "start\n"; }
    // The command goes out in the words it was given in; CommandEntry hands them to ParseCommand
    // again.
    std::string operator()(const CommandStep& s) const { return s.text + "\n"; }
    std::string operator()(const PauseStep&) const { return "pause\n"; }
    std::string operator()(const AwaySeconds& s) const { return "away " + ExactNumber(s.seconds) + "\n"; }
    std::string operator()(const ResumeStep&) const { return "resume\n"; }
    std::string operator()(const SizeStep& s) const {
        return "size " + std::to_string(s.width) + " " + std::to_string(s.height) + "\n";
    }
    std::string operator()(const LogStep& s) const {
        return "log " + std::string(kLevelNames[static_cast<int>(s.level)]) + " " + Escape(s.text) + "\n";
    }
    // Add sends these three kinds elsewhere before it visits, so the empty texts are not used;
    // std::visit still requires the overloads.
    std::string operator()(const FramesStep&) const { return {}; }
    std::string operator()(const FixedStep&) const { return {}; }
    std::string operator()(const InputStep&) const { return {}; }
};

}  // namespace

// Frames, fixed frames and input wait to be merged, each in its own function. Any other step first
// writes out what is waiting, or a "pause" would land in the file before the frames that preceded
// it.
void RecordingWriter::Add(const RecordingStep& step) {
    if (const auto* frames = std::get_if<FramesStep>(&step)) return AddFrames(*frames);
    if (const auto* fixed = std::get_if<FixedStep>(&step)) return AddFixed(*fixed);
    if (const auto* input = std::get_if<InputStep>(&step)) return AddInput(input->event);
    FlushPending();
    text_ += std::visit(StepLine{}, step);
}

// Frames join the run before them when they are the same kind and length.
void RecordingWriter::AddFrames(const FramesStep& frames) {
    // Counted here and in AddFixed, before any merging. The "end" line carries this sum, and the
    // parser compares it with the frames it has read.
    frames_ += frames.count;
    // At most one of runs_, fixed_ and pendingDown_ holds anything at a time: each of the three
    // adders flushes the other two first. PendingText and FlushPending rely on this when they
    // write the three in a set order.
    if (pendingDown_ || fixed_) FlushPending();
    if (!runs_.empty() && runs_.back().dt == frames.dt)
        runs_.back().count += frames.count;
    else
        runs_.push_back({frames.dt, frames.count});
    // At 65 runs the first 64 are written and the newest stays, because the next frame may still
    // lengthen it. This also bounds the work PendingText does on each call of Text.
    if (runs_.size() > kMaxPendingRuns) {
        text_ += FramesText(runs_, runs_.size() - 1, lastDt_);
        runs_.erase(runs_.begin(), runs_.end() - 1);
    }
}

// Fixed frames have no length of their own, just a count, so they neither join the runs nor change
// lastDt_.
void RecordingWriter::AddFixed(const FixedStep& fixed) {
    frames_ += fixed.count;
    if (pendingDown_ || !runs_.empty()) FlushPending();
    fixed_ += fixed.count;
}

// A mouse down followed at once by an up at the same point is a click, one line.
void RecordingWriter::AddInput(const InputEvent& e) {
    // The down is still pending just when no other step came between, since each of them flushes
    // it. Down, frame, up therefore stays three entries. Nothing else can be waiting at this
    // point, so the click goes straight into text_.
    if (pendingDown_ && e.kind == Kind::MouseUp && e.position == pendingDown_->position) {
        text_ += "mouse click " + ExactNumber(e.position.x) + " " + ExactNumber(e.position.y) + "\n";
        pendingDown_.reset();
        return;
    }
    FlushPending();
    // Held back until the next step shows whether it is a click. Until then Text still includes it
    // as a "mouse down" line, so a recording saved in between lacks nothing.
    if (e.kind == Kind::MouseDown) {
        pendingDown_ = e;
        return;
    }
    text_ += EventLine(e) + "\n";
}

// Runs of a few frames of whole milliseconds share "ms" lines; longer runs get a line each, only
// their count when they are as long as the frames before them.
std::string RecordingWriter::FramesText(const std::vector<Run>& runs, size_t count, std::optional<double>& lastDt) {
    // `lastDt` is the length the parser will remember at this point of the text, and it moves on
    // with each run. With no length before them, runs of 1 x 0.016, 2 x 0.017 and 100 x 0.016 give
    // "ms 16 17 17" and "frames 100 2/125". If a key press then flushes and 5 more frames of 0.016
    // follow, those are just "5".
    std::string out;
    std::string ms;
    size_t inLine = 0;
    // Closes the open "ms" line, if there is one. Each value brings its own leading blank, so "ms"
    // and " 16 17" join without more care.
    auto endLine = [&] {
        if (inLine) out += "ms" + ms + "\n";
        ms.clear();
        inLine = 0;
    };
    for (size_t i = 0; i < count; ++i) {
        const Run& run = runs[i];
        std::optional<int> whole = WholeMilliseconds(run.dt);
        // A run as long as the frames before it is left to the bare count below, which is shorter
        // still and needs no length.
        if (whole && run.count <= 3 && lastDt != run.dt) {
            for (uint64_t k = 0; k < run.count; ++k) {
                ms += " " + std::to_string(*whole);
                if (++inLine == kMsPerLine) endLine();
            }
            lastDt = run.dt;
            continue;
        }
        // The open "ms" line holds earlier frames, so it must be written before this run's own
        // line.
        endLine();
        if (lastDt == run.dt)
            out += std::to_string(run.count) + "\n";
        else
            out += "frames " + std::to_string(run.count) + " " + FrameLength(run.dt) + "\n";
        // Mirrors FramesEntry and MillisecondsEntry, which set the parser's lastDt_ in the same
        // way. Should the two drift apart, a bare count would be read with the wrong length.
        lastDt = run.dt;
    }
    endLine();
    return out;
}

// What FlushPending would write, without writing it. It works on a copy of lastDt_, because text_
// does not hold these lines yet and the next flush must start from the old value.
std::string RecordingWriter::PendingText() const {
    std::optional<double> lastDt = lastDt_;
    std::string out = FramesText(runs_, runs_.size(), lastDt);
    if (fixed_) out += "fixed " + std::to_string(fixed_) + "\n";
    if (pendingDown_) out += EventLine(*pendingDown_) + "\n";
    return out;
}

void RecordingWriter::FlushPending() {
    // Passes the member itself: these lines now become part of text_, so the remembered length has
    // to move with them.
    std::string frames = FramesText(runs_, runs_.size(), lastDt_);
    text_ += frames;
    if (fixed_) text_ += "fixed " + std::to_string(fixed_) + "\n";
    if (pendingDown_) text_ += EventLine(*pendingDown_) + "\n";
    runs_.clear();
    fixed_ = 0;
    pendingDown_.reset();
}

// The last line of a recording: the parser refuses any entry after it. `end.frames` must equal the
// frames added, or the recording will not load; Recorder::Finish takes it from Frames().
void RecordingWriter::End(const RecordingEnd& end) {
    FlushPending();
    text_ += "end " + std::to_string(end.frames) + " state " + end.state + " player " + end.player + "\n";
}

// The whole recording so far, at any moment. Pending steps are shown but stay pending, so saving
// once a second does not break up runs or clicks.
std::string RecordingWriter::Text() const { return text_ + PendingText(); }

// ---- Parser -------------------------------------------------------------------------------

namespace {

constexpr uint64_t kMaxFrames = 1'000'000'000'000ULL;  // a million seconds at a million frames a second

// Lower case alone, so a digest has one spelling and two of them can be compared as text.
bool IsHex64(std::string_view s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (HexDigit(c) < 0 || (c >= 'A' && c <= 'F')) return false;
    return true;
}

// The text after the first `words` words of a line and the single separator that follows them.
std::string_view RestAfter(std::string_view line, size_t words) {
    // Split as Tokens splits, or a key and its value would part where the tokens do not.
    size_t i = 0;
    for (size_t w = 0; w < words; ++w) {
        while (i < line.size() && IsWordSeparator(line[i])) ++i;
        while (i < line.size() && !IsWordSeparator(line[i])) ++i;
    }
    // Drops one separator and no more, because further blanks belong to the text: "log info   hi"
    // keeps two blanks before "hi". When the line ends with the last word, the rest is empty.
    if (i < line.size()) ++i;
    return line.substr(i);
}

// Reads a recording line by line: Run cuts the lines, Line checks the order of the sections, and
// Header or Step hands each entry to its own code, which fills r_. Every one of them returns false
// after Fail, which ends the reading. A Parser is good for one Run, which moves the recording out,
// and it keeps views into the text, so the text must outlive it.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}
    ParsedRecording Run();

private:
    bool Line(std::string_view line);
    bool Header(std::string_view key, const std::vector<std::string_view>& tok, std::string_view line);
    bool Step(const std::vector<std::string_view>& tok, std::string_view line);
    // One function per kind of entry after the header.
    bool LogEntry(const std::vector<std::string_view>& tok, std::string_view line);
    bool StartEntry(const std::vector<std::string_view>& tok);
    bool EndEntry(const std::vector<std::string_view>& tok);
    bool FramesEntry(const std::vector<std::string_view>& tok);
    bool BareCountEntry(const std::vector<std::string_view>& tok);
    bool MillisecondsEntry(const std::vector<std::string_view>& tok);
    bool FixedEntry(const std::vector<std::string_view>& tok);
    bool PointerEntry(const std::vector<std::string_view>& tok);
    bool KeyEntry(const std::vector<std::string_view>& tok);
    bool PauseEntry(const std::vector<std::string_view>& tok);
    bool AwayEntry(const std::vector<std::string_view>& tok);
    bool SizeEntry(const std::vector<std::string_view>& tok);
    bool CommandEntry(const std::vector<std::string_view>& tok);
    // Keeps the first error and returns false, so a caller can report and leave in one statement.
    bool Fail(const std::string& message) {
        if (!error_) error_ = RecordingError{line_, "line " + std::to_string(line_) + ": " + message};
        return false;
    }
    // `n` is the number of values after the entry's own word, hence n + 1 tokens.
    bool Want(const std::vector<std::string_view>& tok, size_t n) {
        if (tok.size() == n + 1) return true;
        return Fail("'" + std::string(tok[0]) + "' takes " + std::to_string(n) + " value" + (n == 1 ? "" : "s") +
                    ", got " + std::to_string(tok.size() - 1));
    }
    // Call it before adding the step, so a refused count leaves no step behind. Both numbers are
    // held to kMaxFrames, so their sum stays far below what 64 bits hold and cannot wrap round.
    bool AddFrames(uint64_t count) {
        if (count < 1 || count > kMaxFrames || r_.frames + count > kMaxFrames) return Fail("frame count out of range");
        r_.frames += count;
        return true;
    }
    bool Position(std::string_view x, std::string_view y, glm::vec2& out) {
        if (ParseExact(x, out.x) && ParseExact(y, out.y)) return true;
        return Fail("bad position " + Quoted(x) + " " + Quoted(y));
    }

    std::string_view text_;
    Recording r_;
    std::optional<RecordingError> error_;
    int line_ = 0;
    // Set in this order, once each, and not cleared again: the magic line, then "start", then
    // "end".
    bool magic_ = false, started_ = false, ended_ = false;
    std::optional<double> lastDt_;   // the last window frame length given
    // "data" is not kept here, since it may appear once per file.
    std::vector<std::string> seen_;  // header keys given once
};

ParsedRecording Parser::Run() {
    size_t pos = 0;
    while (pos < text_.size() && !error_) {
        size_t nl = text_.find('\n', pos);
        // The last line may lack its line break; it then runs to the end of the text.
        std::string_view line = text_.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text_.size() : nl + 1;
        ++line_;
        // Lets a recording that was saved with Windows line ends be read.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!Line(line)) break;
    }
    ParsedRecording out;
    if (!error_ && !magic_) error_ = RecordingError{0, "empty: not a brasstide recording"};
    if (!error_) {
        // Checked once all lines are read, because the header keys may come in any order.
        for (const char* key : {"version", "seed", "device-time", "language", "screen", "fps"})
            if (std::find(seen_.begin(), seen_.end(), key) == seen_.end()) {
                error_ = RecordingError{0, std::string("the header has no '") + key + "' line"};
                break;
            }
    }
    // A missing "end" is no error: a session that was killed leaves none, and r_.end then stays
    // unset.
    if (!error_ && !started_) error_ = RecordingError{0, "no 'start' line: the session never started"};
    if (error_) {
        out.error = error_;
        return out;
    }
    out.recording = std::move(r_);
    return out;
}

bool Parser::Line(std::string_view line) {
    auto tok = Tokens(line);
    // Blank lines and comments are passed over anywhere, even before the magic line or after
    // "end".
    if (tok.empty() || tok[0].front() == '#') return true;
    if (!magic_) {
        if (tok[0] != kRecordingMagic) return Fail("not a brasstide recording (it starts with " + Quoted(tok[0]) + ")");
        int format = 0;
        if (tok.size() != 2 || !ParseExact(tok[1], format)) return Fail("bad format number");
        if (format != kRecordingFormat)
            return Fail("recording format " + std::to_string(format) + ", this brasstide reads format " +
                        std::to_string(kRecordingFormat));
        magic_ = true;
        return true;
    }
    if (ended_) return Fail("nothing may follow 'end'");
    static constexpr std::string_view kHeaderKeys[] = {"version", "seed", "device-time", "language",
                                                       "screen",  "fps",  "data-dir",    "data"};
    for (std::string_view key : kHeaderKeys)
        if (tok[0] == key) {
            // The first step closes the header, and that can be a "log" line ahead of "start", so
            // started_ alone would not tell.
            if (started_ || !r_.steps.empty())
                return Fail("'" + std::string(key) + "' belongs to the header, before the steps");
            return Header(key, tok, line);
        }
    return Step(tok, line);
}

bool Parser::Header(std::string_view key, const std::vector<std::string_view>& tok, std::string_view line) {
    RecordingHeader& h = r_.header;
    if (key != "data") {
        if (std::find(seen_.begin(), seen_.end(), key) != seen_.end())
            return Fail("'" + std::string(key) + "' is given twice");
        seen_.emplace_back(key);
    }
    // These values are cut from the line and not from the tokens, so blanks inside a version or a
    // folder name survive.
    if (key == "version" || key == "language" || key == "data-dir") {
        if (tok.size() < 2) return Fail("'" + std::string(key) + "' needs a value");
        auto value = Unescape(RestAfter(line, 1));
        if (!value) return Fail("bad escape in " + Quoted(RestAfter(line, 1)));
        (key == "version" ? h.version : key == "language" ? h.language : h.dataDir) = *value;
        return true;
    }
    if (key == "seed") {
        if (!Want(tok, 1)) return false;
        if (!ParseExact(tok[1], h.seed)) return Fail("bad seed " + Quoted(tok[1]));
        return true;
    }
    if (key == "device-time") {
        if (!Want(tok, 1)) return false;
        auto when = LocalDateTime::ParseIso(tok[1]);
        if (!when) return Fail("bad date and time " + Quoted(tok[1]));
        h.clock = *when;
        return true;
    }
    if (key == "screen") {
        if (!Want(tok, 2)) return false;
        if (!ParseExact(tok[1], h.width) || !ParseExact(tok[2], h.height) || h.width < 1 || h.height < 1 ||
            h.width > 16384 || h.height > 16384)
            return Fail("bad screen size " + Quoted(tok[1]) + " " + Quoted(tok[2]));
        return true;
    }
    if (key == "fps") {
        if (!Want(tok, 1)) return false;
        if (!ParseExact(tok[1], h.fps) || h.fps < 1 || h.fps > 1000) return Fail("bad fps " + Quoted(tok[1]));
        return true;
    }
    // data SIZE SHA256 NAME
    if (tok.size() < 4) return Fail("'data' takes a size, a SHA-256 and a file name");
    DataFileDigest f;
    if (!ParseExact(tok[1], f.size)) return Fail("bad file size " + Quoted(tok[1]));
    if (!IsHex64(tok[2])) return Fail("bad SHA-256 " + Quoted(tok[2]));
    f.sha256 = std::string(tok[2]);
    auto name = Unescape(RestAfter(line, 3));
    // The listing holds plain file names: a "/" would make a path of it, and "." and ".." name
    // folders. The check comes after unescaping, so a "/" written as \x2f is caught too.
    if (!name || name->empty() || name->find('/') != std::string::npos || *name == "." || *name == "..")
        return Fail("bad data file name " + Quoted(RestAfter(line, 3)));
    for (const DataFileDigest& other : h.data)
        if (other.name == *name) return Fail("data file " + Quoted(*name) + " is listed twice");
    f.name = std::move(*name);
    h.data.push_back(std::move(f));
    return true;
}

bool Parser::Step(const std::vector<std::string_view>& tok, std::string_view line) {
    const std::string_view word = tok[0];
    // "start" and "log" are the two entries allowed before the session has started; their order
    // among the steps is kept.
    if (word == "start") return StartEntry(tok);
    if (word == "log") return LogEntry(tok, line);
    // Everything else belongs to the session after its start.
    if (!started_) return Fail("'" + std::string(word) + "' before 'start'");
    if (word == "end") return EndEntry(tok);
    if (word == "frames") return FramesEntry(tok);
    // No keyword starts with a digit, so the first character is enough to choose; "12abc" comes
    // here too and fails as a bad count.
    if (word.front() >= '0' && word.front() <= '9') return BareCountEntry(tok);
    if (word == "ms") return MillisecondsEntry(tok);
    if (word == "fixed") return FixedEntry(tok);
    if (word == "mouse" || word == "finger") return PointerEntry(tok);
    if (word == "key") return KeyEntry(tok);
    if (word == "pause" || word == "resume") return PauseEntry(tok);
    if (word == "away") return AwayEntry(tok);
    if (word == "size") return SizeEntry(tok);
    // Whatever is left is tried as a script command, so the words above win over a command of the
    // same name.
    return CommandEntry(tok);
}

bool Parser::StartEntry(const std::vector<std::string_view>& tok) {
    if (!Want(tok, 0)) return false;
    if (started_) return Fail("'start' is given twice");
    started_ = true;
    r_.steps.emplace_back(StartStep{});
    return true;
}

bool Parser::LogEntry(const std::vector<std::string_view>& tok, std::string_view line) {
    if (tok.size() < 2) return Fail("'log' takes a level and a text");
    int level = -1;
    for (int i = 0; i < 3; ++i)
        if (tok[1] == kLevelNames[i]) level = i;
    if (level < 0) return Fail("unknown log level " + Quoted(tok[1]));
    auto text = Unescape(RestAfter(line, 2));
    if (!text) return Fail("bad escape in " + Quoted(RestAfter(line, 2)));
    // The index found in kLevelNames becomes the LogLevel, the reverse of the cast in StepLine.
    r_.steps.emplace_back(LogStep{static_cast<LogLevel>(level), std::move(*text)});
    return true;
}

bool Parser::EndEntry(const std::vector<std::string_view>& tok) {
    RecordingEnd end;
    if (tok.size() != 6 || tok[2] != "state" || tok[4] != "player")
        return Fail("'end' reads 'end FRAMES state SHA256 player SHA256'");
    if (!ParseExact(tok[1], end.frames)) return Fail("bad frame count " + Quoted(tok[1]));
    // Catches a recording that lost or gained frames after it was written: the header and each
    // line may be fine and the sum still wrong.
    if (end.frames != r_.frames)
        return Fail("the end counts " + std::to_string(end.frames) + " frames, the steps " + std::to_string(r_.frames));
    if (!IsHex64(tok[3])) return Fail("bad state SHA-256 " + Quoted(tok[3]));
    // Recorder::Finish writes "none" when it could not read "PlayerData.txt"; the state digest has
    // no such exception.
    if (!IsHex64(tok[5]) && tok[5] != "none") return Fail("bad player data SHA-256 " + Quoted(tok[5]));
    end.state = std::string(tok[3]);
    end.player = std::string(tok[5]);
    r_.end = std::move(end);
    ended_ = true;
    return true;
}

bool Parser::FramesEntry(const std::vector<std::string_view>& tok) {
    if (!Want(tok, 2)) return false;
    FramesStep s;
    if (!ParseExact(tok[1], s.count)) return Fail("bad frame count " + Quoted(tok[1]));
    if (!ParseFrameLength(tok[2], s.dt) || s.dt < 0 || s.dt > 60)
        return Fail("bad frame length " + Quoted(tok[2]) + " (seconds, 0 to 60)");
    if (!AddFrames(s.count)) return false;
    // Remembered for bare counts. Input, pauses and fixed frames leave it alone, so a count may
    // follow them and still mean this length.
    lastDt_ = s.dt;
    r_.steps.emplace_back(s);
    return true;
}

// A bare count: that many more frames as long as the last ones.
bool Parser::BareCountEntry(const std::vector<std::string_view>& tok) {
    if (!Want(tok, 0)) return false;
    FramesStep s;
    if (!ParseExact(tok[0], s.count)) return Fail("bad frame count " + Quoted(tok[0]));
    if (!lastDt_) return Fail("a frame count with no frame length before it");
    s.dt = *lastDt_;
    if (!AddFrames(s.count)) return false;
    r_.steps.emplace_back(s);
    return true;
}

bool Parser::MillisecondsEntry(const std::vector<std::string_view>& tok) {
    if (tok.size() < 2) return Fail("'ms' lists frame lengths in milliseconds");
    // Each value becomes a step of one frame, equal neighbours included: "ms 16 16 17" adds three
    // steps. Values before a bad one are already in r_, but Run gives out no recording after an
    // error.
    for (size_t i = 1; i < tok.size(); ++i) {
        int n = 0;
        if (!ParseExact(tok[i], n) || n < 0 || n > 60000)
            return Fail("bad frame length " + Quoted(tok[i]) + " (whole milliseconds, 0 to 60000)");
        if (!AddFrames(1)) return false;
        lastDt_ = n / 1000.0;
        r_.steps.emplace_back(FramesStep{1, *lastDt_});
    }
    return true;
}

bool Parser::FixedEntry(const std::vector<std::string_view>& tok) {
    if (!Want(tok, 1)) return false;
    FixedStep s;
    if (!ParseExact(tok[1], s.count)) return Fail("bad frame count " + Quoted(tok[1]));
    if (!AddFrames(s.count)) return false;
    r_.steps.emplace_back(s);
    return true;
}

bool Parser::PointerEntry(const std::vector<std::string_view>& tok) {
    const std::string_view word = tok[0];
    if (tok.size() < 2) return Fail("'" + std::string(word) + "' needs what happened");
    // Undoes the merging in AddInput: one line turns back into a down and an up at the same
    // position, so a replay sees the two events the app had.
    if (word == "mouse" && tok[1] == "click") {
        if (!Want(tok, 3)) return false;
        InputEvent e;
        if (!Position(tok[2], tok[3], e.position)) return false;
        e.kind = Kind::MouseDown;
        r_.steps.emplace_back(InputStep{e});
        e.kind = Kind::MouseUp;
        r_.steps.emplace_back(InputStep{e});
        return true;
    }
    for (const EventName& n : kEventNames) {
        if (n.device != word || n.verb != tok[1]) continue;
        const bool finger = word == "finger";
        // "finger begin F X Y" has five words and "mouse down X Y" four, which is also why the
        // position is read one token later for a finger.
        if (tok.size() != (finger ? 5u : 4u))
            return Fail("'" + std::string(word) + " " + std::string(tok[1]) + "' takes " +
                        (finger ? "a finger and " : "") + "a position");
        InputEvent e;
        e.kind = n.kind;
        if (finger && (!ParseExact(tok[2], e.finger) || e.finger < 0)) return Fail("bad finger " + Quoted(tok[2]));
        if (!Position(tok[finger ? 3 : 2], tok[finger ? 4 : 3], e.position)) return false;
        r_.steps.emplace_back(InputStep{e});
        return true;
    }
    return Fail("unknown " + std::string(word) + " event " + Quoted(tok[1]));
}

bool Parser::KeyEntry(const std::vector<std::string_view>& tok) {
    if (!Want(tok, 1)) return false;
    for (const KeyName& k : kKeyNames)
        if (tok[1] == k.name) {
            InputEvent e;
            e.kind = Kind::Key;
            e.key = k.key;
            r_.steps.emplace_back(InputStep{e});
            return true;
        }
    return Fail("unknown key " + Quoted(tok[1]));
}

bool Parser::PauseEntry(const std::vector<std::string_view>& tok) {
    if (!Want(tok, 0)) return false;
    if (tok[0] == "pause")
        r_.steps.emplace_back(PauseStep{});
    else
        r_.steps.emplace_back(ResumeStep{});
    return true;
}

bool Parser::AwayEntry(const std::vector<std::string_view>& tok) {
    if (!Want(tok, 1)) return false;
    AwaySeconds s;
    if (!ParseExact(tok[1], s.seconds) || s.seconds < 0) return Fail("bad seconds away " + Quoted(tok[1]));
    r_.steps.emplace_back(s);
    return true;
}

bool Parser::SizeEntry(const std::vector<std::string_view>& tok) {
    if (!Want(tok, 2)) return false;
    SizeStep s;
    // The same limits as the header's "screen" line.
    if (!ParseExact(tok[1], s.width) || !ParseExact(tok[2], s.height) || s.width < 1 || s.height < 1 ||
        s.width > 16384 || s.height > 16384)
        return Fail("bad screen size " + Quoted(tok[1]) + " " + Quoted(tok[2]));
    r_.steps.emplace_back(s);
    return true;
}

// The script's own commands, in the script's words.
bool Parser::CommandEntry(const std::vector<std::string_view>& tok) {
    const std::string_view word = tok[0];
    std::vector<std::string_view> args(tok.begin() + 1, tok.end());
    std::string error;
    std::optional<CommandBody> body = ParseCommand(word, args, &error);
    // ParseCommand's message for a word it does not know speaks of commands; here the word may as
    // well be a misspelt entry, so it is reworded. This depends on how that message begins. Other
    // errors, such as bad arguments, pass through unchanged.
    if (!body) return Fail(error.rfind("unknown command", 0) == 0 ? "unknown entry " + Quoted(word) : error);
    if (!RecordedAsCommand(*body)) return Fail("'" + std::string(word) + "' is not a step a recording holds");
    CommandStep s;
    // Joins the words with single blanks, so extra blanks in the line are not kept. The result is
    // in the form StepLine writes out again.
    for (size_t i = 0; i < tok.size(); ++i) {
        if (i) s.text += ' ';
        s.text += tok[i];
    }
    s.body = std::move(*body);
    r_.steps.emplace_back(std::move(s));
    return true;
}

}  // namespace

ParsedRecording ParseRecording(std::string_view text) { return Parser(text).Run(); }

}  // namespace bt::runner
