// Fuzzes the session recording parser: any bytes parse or fail with a message, never crash; a
// recording that parses writes back to text that parses to the same steps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "apps/brasstide/Recording.h"

namespace {

using namespace bt::runner;

// Bits are compared instead of values, so a NaN matches the same NaN and 0.0 does not match -0.0,
// both of which == would decide the other way.
bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Frames may be split or joined differently; everything else step for step.
bool SameSteps(const std::vector<RecordingStep>& a, const std::vector<RecordingStep>& b) {
    size_t i = 0, j = 0;
    // Frames of the current run on each side that are still unmatched; zero means the run at i or
    // j has not been entered yet. A run of 5 against runs of 2 and 3 takes 2, leaving 3 on the
    // left and moving j on, then takes 3 and moves both on.
    uint64_t leftA = 0, leftB = 0;
    // Gives the frame count of a frame step and zero for other kinds. The comma expressions fill
    // dt and fixed before the count is returned, so one return line does all three.
    auto frames = [](const RecordingStep& s, double& dt, bool& fixed) -> uint64_t {
        if (auto* f = std::get_if<FramesStep>(&s)) return dt = f->dt, fixed = false, f->count;
        if (auto* f = std::get_if<FixedStep>(&s)) return dt = 0, fixed = true, f->count;
        return 0;
    };
    while (i < a.size() || j < b.size()) {
        double dtA = 0, dtB = 0;
        bool fixedA = false, fixedB = false;
        uint64_t na = i < a.size() ? frames(a[i], dtA, fixedA) : 0;
        uint64_t nb = j < b.size() ? frames(b[j], dtB, fixedB) : 0;
        // Neither side stands at frames, so both must hold a step of the same kind. The index
        // check has to come first: it is what lets each std::get on y below succeed without
        // throwing.
        if (na == 0 && nb == 0) {
            if (i >= a.size() || j >= b.size() || a[i].index() != b[j].index()) return false;
            const RecordingStep &x = a[i++], &y = b[j++];
            if (auto* e = std::get_if<InputStep>(&x)) {
                const auto& f = std::get<InputStep>(y).event;
                if (e->event.kind != f.kind || e->event.finger != f.finger || e->event.key != f.key ||
                    !SameFloat(e->event.position.x, f.position.x) || !SameFloat(e->event.position.y, f.position.y))
                    return false;
            } else if (auto* c = std::get_if<CommandStep>(&x)) {
                if (c->text != std::get<CommandStep>(y).text) return false;
            } else if (auto* w = std::get_if<AwaySeconds>(&x)) {
                if (!SameDouble(w->seconds, std::get<AwaySeconds>(y).seconds)) return false;
            } else if (auto* s = std::get_if<SizeStep>(&x)) {
                if (s->width != std::get<SizeStep>(y).width || s->height != std::get<SizeStep>(y).height) return false;
            } else if (auto* l = std::get_if<LogStep>(&x)) {
                if (l->level != std::get<LogStep>(y).level || l->text != std::get<LogStep>(y).text) return false;
            }
            continue;
        }
        // Frames on one side must meet frames on the other with the same stepping and the same dt
        // bits. This also catches a run that is only partly matched when the other side has moved
        // on to an input or has ended.
        if (na == 0 || nb == 0 || fixedA != fixedB || !SameDouble(dtA, dtB)) return false;
        if (leftA == 0) leftA = na;
        if (leftB == 0) leftB = nb;
        const uint64_t take = leftA < leftB ? leftA : leftB;
        leftA -= take;
        leftB -= take;
        if (leftA == 0) ++i;
        if (leftB == 0) ++j;
    }
    return leftA == 0 && leftB == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ParsedRecording parsed = ParseRecording(text);
    // Equal has_value results mean that both or neither were set, and the parser must give exactly
    // one of them.
    if (parsed.error.has_value() == parsed.recording.has_value()) std::abort();
    if (parsed.error) {
        if (parsed.error->message.empty()) std::abort();
        return 0;
    }
    const Recording& r = *parsed.recording;
    RecordingWriter w(r.header);
    for (const RecordingStep& s : r.steps) w.Add(s);
    // The writer counts frames for itself as steps are added, so this checks its sum against the
    // parser's before any text is read back.
    if (w.Frames() != r.frames) std::abort();
    if (r.end) w.End(*r.end);
    ParsedRecording again = ParseRecording(w.Text());
    if (!again.recording) std::abort();
    const Recording& b = *again.recording;
    // Only the presence of the end is compared here, not what it holds.
    if (b.frames != r.frames || b.header.data != r.header.data || b.header.version != r.header.version ||
        b.header.language != r.header.language || b.header.dataDir != r.header.dataDir ||
        b.header.seed != r.header.seed || !SameDouble(b.header.fps, r.header.fps) ||
        b.end.has_value() != r.end.has_value() || !SameSteps(r.steps, b.steps))
        std::abort();
    return 0;
}
