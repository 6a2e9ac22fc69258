// A session recording: what a session started from and every step it took, as short text.
// The writer builds it as the session runs (runs of equal frames make one line, a quick click
// one line); the parser reads it back for a replay and never throws: a damaged line is named.
//
// Sections: the model (header, steps, end); which script commands are recorded; writer; parser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "apps/brasstide/Script.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"

namespace bt::runner {

// ---- The model ----------------------------------------------------------------------------

inline constexpr std::string_view kRecordingMagic = "brasstide-recording";
inline constexpr int kRecordingFormat = 1;

struct DataFileDigest {
    std::string name;  // a file directly in the data folder
    uint64_t size = 0;
    std::string sha256;
    bool operator==(const DataFileDigest&) const = default;
};

struct RecordingHeader {
    std::string version;  // of the brasstide that recorded it
    uint64_t seed = 0;
    LocalDateTime clock;  // the device's date and time at start
    std::string language = "English";
    int width = 640, height = 1136;    // screen pixels at start
    double fps = 60;                   // of the fixed frames ("fixed N")
    std::string dataDir;               // where the data folder was (log lines may name it)
    std::vector<DataFileDigest> data;  // the files it held at start, by name
};

struct StartStep {};  // the game's first scene loads here
struct FramesStep {   // frames of dt game seconds each (a window's frames; "ms" lists whole milliseconds)
    uint64_t count = 1;
    double dt = 0;
};
struct FixedStep {  // the next frames of a fixed-rate run at the header's fps
    uint64_t count = 1;
};
struct InputStep {  // queued into the app's input before the next frame
    InputEvent event;
};
struct CommandStep {  // a script command the session ran (press, background, clock, quit, ...)
    std::string text;
    CommandBody body;
};
struct PauseStep {};  // the window sent the app to the background
struct AwaySeconds {  // real seconds spent there, given to the app's clocks
    double seconds = 0;
};
struct ResumeStep {};
struct SizeStep {  // the screen changed size
    int width = 0, height = 0;
};
struct LogStep {  // a line the platform (window, sound device) wrote into the app's log
    LogLevel level = LogLevel::Info;
    std::string text;
};

using RecordingStep = std::variant<StartStep, FramesStep, FixedStep, InputStep, CommandStep, PauseStep, AwaySeconds,
                                   ResumeStep, SizeStep, LogStep>;

struct RecordingEnd {
    uint64_t frames = 0;  // every frame the session ran
    std::string state;    // SHA-256 of the state dump at the end
    std::string player;   // SHA-256 of "PlayerData.txt" at the end, "none" without one
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordingStep> steps;
    std::optional<RecordingEnd> end;  // nothing: the session was cut short (killed)
    uint64_t frames = 0;              // counted over the steps
};

// ---- Which script commands a recording holds as commands ----------------------------------

// Taps and keys are recorded as the input events they queue, a dump is output, not input; the
// rest is recorded as its command text. A new command kind must be placed here (the build
// insists), and is recorded and replayed with no other change.
bool RecordedAsCommand(const CommandBody& body);

// ---- Writer -------------------------------------------------------------------------------

class RecordingWriter {
public:
    explicit RecordingWriter(const RecordingHeader& header);

    void Add(const RecordingStep& step);
    void End(const RecordingEnd& end);
    // The text so far, a run of frames or a click under way included: always a whole recording
    // that parses (without its end until End).
    std::string Text() const;
    uint64_t Frames() const { return frames_; }

private:
    struct Run {
        double dt = 0;
        uint64_t count = 0;
    };
    void AddFrames(const FramesStep& frames);
    void AddFixed(const FixedStep& fixed);
    void AddInput(const InputEvent& event);
    void FlushPending();
    std::string PendingText() const;
    // `lastDt`: the length the text before ends with; a run of it needs only its count.
    static std::string FramesText(const std::vector<Run>& runs, size_t count, std::optional<double>& lastDt);

    std::string text_;
    std::vector<Run> runs_;                  // window frames not yet written, equal lengths merged
    uint64_t fixed_ = 0;                     // fixed frames not yet written
    std::optional<InputEvent> pendingDown_;  // a mouse down that may become a click
    uint64_t frames_ = 0;
    std::optional<double> lastDt_;  // of the last window frames written
};

// Shortest text that reads back as exactly the same number.
std::string ExactNumber(double value);
std::string ExactNumber(float value);
// A frame length: "1/60" when a small fraction gives exactly this double, else ExactNumber.
std::string FrameLength(double dt);

// ---- Parser -------------------------------------------------------------------------------

struct RecordingError {
    int line = 0;         // 1-based; 0 for the whole file (no start, say)
    std::string message;  // "line 12: bad frame length 'x'"
};

struct ParsedRecording {
    std::optional<Recording> recording;
    std::optional<RecordingError> error;
};

ParsedRecording ParseRecording(std::string_view text);

}  // namespace bt::runner
