// Session recordings as text: every step survives writing and reading bit for bit, runs of
// frames and quick clicks stay short, a half-hour session stays small, and a damaged line is
// named with its number and its fault.
#include "apps/brasstide/Recording.h"

#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace bt::runner {
namespace {

// Builds recordings step by step with RecordingWriter, takes their text and feeds it, whole, cut
// short or damaged, to ParseRecording. Steps that come back are compared through Describe, which
// expands runs into single frames so that joined and separate frames count as equal. Many damaged
// cases extend the text of Good() and rely on its line count. The sample header holds values that
// are easily lost: a seed that fills 64 bits, a rate with no exact binary form, and names with
// spaces.
RecordingHeader Header() {
    RecordingHeader h;
    h.version = "0.1.0";
    h.seed = 18446744073709551615ULL;
    h.clock = *LocalDateTime::ParseIso("2026-12-24T09:30:00");
    h.language = "Russian";
    h.width = 360;
    h.height = 640;
    h.fps = 59.94;
    h.dataDir = "/home/a player/.local/share/brasstide";
    h.data = {{"PlayerData.txt", 25238, std::string(64, 'a')}, {"my settings.json", 91, std::string(64, '0')}};
    return h;
}

// The finger stays 0 for mouse steps; touch steps pass their own number. Fields not set here keep
// InputEvent's defaults.
InputStep Event(InputEvent::Kind kind, glm::vec2 at, int finger = 0) {
    InputEvent e;
    e.kind = kind;
    e.position = at;
    e.finger = finger;
    return InputStep{e};
}

// Splits the text into a command name and its arguments: "background 0.001" gives "background" and
// "0.001". The step keeps the text beside the parsed body, and Describe compares both. The text
// must hold at least one word, as the first is read unchecked.
CommandStep Command(const std::string& text) {
    std::string error;
    auto tok = Tokens(text);
    auto body = ParseCommand(tok[0], {tok.begin() + 1, tok.end()}, &error);
    EXPECT_TRUE(body) << error;
    return CommandStep{text, *body};
}

// One line per frame and per other step, numbers as their bits: what two recordings must share.
std::vector<std::string> Describe(const std::vector<RecordingStep>& steps) {
    std::vector<std::string> out;
    char buffer[160];
    for (const RecordingStep& step : steps) {
        if (const auto* f = std::get_if<FramesStep>(&step)) {
            // %a prints the exact value in hexadecimal, so two lengths that differ only in the
            // last bit give different lines; a rounded decimal could hide that.
            std::snprintf(buffer, sizeof buffer, "frame %a", f->dt);
            // A run of 59 gives 59 lines, so 1 + 59 frames describe the same as 60.
            for (uint64_t i = 0; i < f->count; ++i) out.emplace_back(buffer);
        } else if (const auto* x = std::get_if<FixedStep>(&step)) {
            for (uint64_t i = 0; i < x->count; ++i) out.emplace_back("fixed frame");
        } else if (const auto* in = std::get_if<InputStep>(&step)) {
            const InputEvent& e = in->event;
            // A float widens to double without change, so %a still shows exactly what was stored.
            std::snprintf(buffer, sizeof buffer, "input %d finger %d at %a %a key %d", static_cast<int>(e.kind),
                          e.finger, static_cast<double>(e.position.x), static_cast<double>(e.position.y),
                          static_cast<int>(e.key));
            out.emplace_back(buffer);
        } else if (const auto* c = std::get_if<CommandStep>(&step)) {
            // The index tells which alternative the parsed body holds, so a command whose text
            // survived but was parsed as another kind would show.
            out.push_back("command " + c->text + " kind " + std::to_string(c->body.index()));
        } else if (const auto* a = std::get_if<AwaySeconds>(&step)) {
            std::snprintf(buffer, sizeof buffer, "away %a", a->seconds);
            out.emplace_back(buffer);
        } else if (const auto* s = std::get_if<SizeStep>(&step)) {
            out.push_back("size " + std::to_string(s->width) + "x" + std::to_string(s->height));
        } else if (const auto* l = std::get_if<LogStep>(&step)) {
            // The brackets make blanks at the ends of the text visible, such as the one after
            // "end" in the sample.
            out.push_back("log " + std::to_string(static_cast<int>(l->level)) + " [" + l->text + "]");
        } else {
            // The steps left over, start, pause and resume among them, are told apart by their
            // place in the variant.
            out.push_back("step " + std::to_string(step.index()));
        }
    }
    return out;
}

std::vector<RecordingStep> EverySortOfStep() {
    using K = InputEvent::Kind;
    InputEvent escape;
    escape.kind = K::Key;
    // The order counts as much as the contents. The lengths 0.017, 0.016, 0.017 must not be joined
    // across the middle one, and a press and release with a move and a frame between them must
    // stay separate events.
    return {LogStep{LogLevel::Warning, "Audio: no device\nsecond line \\ # tab\t bell \x01 end "},
            StartStep{},
            FramesStep{1, 1.0 / 60},
            FramesStep{59, 1.0 / 60},  // joins the frame before
            Event(K::MouseDown, {320, 836}),
            Event(K::MouseUp, {320, 836}),  // a click
            FramesStep{1, 0.1 + 0.2},       // a length no small fraction gives
            FramesStep{1, 0.017},
            FramesStep{1, 0.016},
            FramesStep{2, 0.017},
            FramesStep{1, 0.0},
            FramesStep{4, 3 * (1.0 / 60)},  // three refreshes, as the window counts them
            Event(K::MouseDown, {0.1f, -3.5f}),
            Event(K::MouseMove, {1e-7f, 16383.999f}),
            FramesStep{1, 1.0 / 15},
            Event(K::MouseUp, {2, 3}),
            Event(K::TouchBegin, {10, 20}, 3),
            Event(K::TouchMove, {11, 21}, 3),
            Event(K::TouchEnd, {12, 22}, 3),
            Event(K::TouchCancel, {12, 22}, 4),
            InputStep{escape},
            Command("press PlayButton"),
            Command("background 0.001"),
            Command("clock 2026-12-25T08:00:00"),
            PauseStep{},
            AwaySeconds{12.000000000000002},
            ResumeStep{},
            SizeStep{1280, 720},
            FixedStep{600},
            FixedStep{1},
            LogStep{LogLevel::Info, "screenshot: /tmp/shot.png"},
            Command("quit")};
}

TEST(Recording, EveryStepReadsBackBitForBit) {
    RecordingWriter w(Header());
    for (const RecordingStep& s : EverySortOfStep()) w.Add(s);
    // Taken before End, so it is the text of a session that was cut off.
    const std::string unfinished = w.Text();
    // Uses the writer's own frame count, since the parser refuses an end that disagrees with the
    // steps.
    RecordingEnd end{w.Frames(), std::string(64, 'b'), "none"};
    w.End(end);

    ParsedRecording parsed = ParseRecording(w.Text());
    ASSERT_FALSE(parsed.error) << parsed.error->message << "\n" << w.Text();
    const Recording& r = *parsed.recording;
    EXPECT_EQ(Describe(r.steps), Describe(EverySortOfStep())) << w.Text();
    // In the order of the sample: 1 + 59 frames of 1/60, one each of 0.1 + 0.2, 0.017 and 0.016,
    // two of 0.017, one of 0, four of 3/60, one of 1/15, then 600 + 1 fixed ones, 672 in all.
    EXPECT_EQ(r.frames, 60u + 1 + 1 + 1 + 2 + 1 + 4 + 1 + 601);
    ASSERT_TRUE(r.end);
    EXPECT_EQ(r.end->frames, r.frames);
    EXPECT_EQ(r.end->state, std::string(64, 'b'));
    EXPECT_EQ(r.end->player, "none");
    const RecordingHeader want = Header();
    EXPECT_EQ(r.header.version, want.version);
    EXPECT_EQ(r.header.seed, want.seed);
    EXPECT_EQ(r.header.clock.ToIso(), want.clock.ToIso());
    EXPECT_EQ(r.header.language, want.language);
    EXPECT_EQ(r.header.width, want.width);
    EXPECT_EQ(r.header.height, want.height);
    EXPECT_EQ(r.header.fps, want.fps);
    EXPECT_EQ(r.header.dataDir, want.dataDir);
    EXPECT_EQ(r.header.data, want.data);

    // What is on disk before the end is a recording too, only without its end.
    ParsedRecording cut = ParseRecording(unfinished);
    ASSERT_FALSE(cut.error) << cut.error->message;
    EXPECT_FALSE(cut.recording->end);
    EXPECT_EQ(Describe(cut.recording->steps), Describe(EverySortOfStep()));
}

TEST(Recording, RunsOfFramesAndQuickClicksTakeOneLineEach) {
    RecordingHeader h = Header();
    h.data.clear();
    RecordingWriter w(h);
    w.Add(StartStep{});
    for (int i = 0; i < 60; ++i) w.Add(FramesStep{1, 1.0 / 60});
    w.Add(Event(InputEvent::Kind::MouseDown, {100, 200}));
    w.Add(Event(InputEvent::Kind::MouseUp, {100, 200}));
    for (int i = 0; i < 30; ++i) w.Add(FramesStep{1, 1.0 / 60});
    for (int i = 0; i < 600; ++i) w.Add(FixedStep{1});
    const std::string text = w.Text();
    const std::string steps = text.substr(text.find("start\n"));
    // The 60 single frames join into one line, and the press and release at one place become a
    // click. The next 30 frames have the length last written, so the count alone is enough: "30"
    // stands for 30 frames of 1/60. Fixed frames join in the same way.
    EXPECT_EQ(steps, "start\nframes 60 1/60\nmouse click 100 200\n30\nfixed 600\n");
}

// Words are split at spaces, tabs and carriage returns alike; so are a text value and its key.
TEST(Recording, ATextValueAfterATabOrACarriageReturnIsReadWhole) {
    RecordingWriter w(Header());
    w.Add(StartStep{});
    std::string text = w.Text();
    // Only the separator changes, so a reader that looked for the key followed by a space would
    // miss the value or cut it.
    for (auto [from, to] : {std::pair{"version 0.1.0", "version\r0.1.0"}, {"language Russian", "language\tRussian"}}) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, std::string_view(from).size(), to);
    }
    const ParsedRecording parsed = ParseRecording(text);
    ASSERT_TRUE(parsed.recording) << parsed.error->message;
    EXPECT_EQ(parsed.recording->header.version, "0.1.0");
    EXPECT_EQ(parsed.recording->header.language, "Russian");
}

TEST(Recording, AFrameLengthOfMinusZeroIsZero) {
    RecordingWriter w(Header());
    w.Add(StartStep{});
    const ParsedRecording parsed = ParseRecording(w.Text() + "frames 2 -0\n");
    ASSERT_TRUE(parsed.recording) << parsed.error->message;
    const auto* frames = std::get_if<FramesStep>(&parsed.recording->steps.back());
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->dt, 0.0);
    // The comparison above cannot see the sign, because -0.0 == 0.0 holds; signbit can.
    EXPECT_FALSE(std::signbit(frames->dt)) << "it would write back as 0 and so read back as another length";
}

// A player's half hour in a window: a click a second, the pointer moving for a quarter of the
// frames, one frame in twenty of an odd length. It must stay under a megabyte.
TEST(Recording, HalfAnHourInAWindowStaysUnderAMegabyte) {
    RecordingWriter w(Header());
    w.Add(StartStep{});
    for (int second = 0; second < 30 * 60; ++second) {
        for (int frame = 0; frame < 60; ++frame) {
            // Within a second y falls from 900 to 723 while x stays between 100 and 499, so
            // successive moves differ and each needs its own position.
            const glm::vec2 at(100 + (second * 7 + frame) % 400, 900 - frame * 3);
            if (frame == 0) {
                w.Add(Event(InputEvent::Kind::MouseDown, at));
                w.Add(Event(InputEvent::Kind::MouseUp, at));
            } else if (frame % 4 == 0) {
                // Frames 4, 8 and so on to 56 carry a move, 14 a second, and each move splits the
                // run of frames around it.
                w.Add(Event(InputEvent::Kind::MouseMove, at));
            }
            // Frames 7, 27 and 47 of a second get the odd lengths: 14 + 7, 14 + 0 and 14 + 2
            // thousandths, so 0.021, 0.014 and 0.016. They split the runs of 1/60 further.
            w.Add(FramesStep{1, frame % 20 == 7 ? (14 + frame % 9) / 1000.0 : 1.0 / 60});
        }
    }
    w.End({w.Frames(), std::string(64, 'c'), std::string(64, 'd')});
    const std::string text = w.Text();
    EXPECT_LT(text.size(), 1024u * 1024u);
    ParsedRecording parsed = ParseRecording(text);
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    // The size limit alone would also pass for a text that had dropped frames; all 108000 must
    // come back.
    EXPECT_EQ(parsed.recording->frames, 30u * 60 * 60);
}

// A small valid recording for the damaged cases to extend or cut. Only one data file is kept,
// which makes 11 lines, so an appended line is number 12. Another header line or step line here
// would shift the numbers the table expects.
std::string Good() {
    RecordingHeader h = Header();
    h.data.resize(1);
    RecordingWriter w(h);
    w.Add(StartStep{});
    w.Add(FixedStep{10});
    return w.Text();
}

struct Damage {
    const char* name;
    // A std::string, unlike the other texts, because many cases are joined together at run time.
    std::string text;
    int line;  // 0: the whole file
    const char* mentions;
};

class RecordingDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(RecordingDamage, NamesTheLineAndTheFault) {
    ParsedRecording parsed = ParseRecording(GetParam().text);
    ASSERT_TRUE(parsed.error) << GetParam().text;
    // A fault leaves no recording at all, not even the steps read before it.
    EXPECT_FALSE(parsed.recording);
    EXPECT_EQ(parsed.error->line, GetParam().line) << parsed.error->message;
    if (GetParam().line > 0) {
        EXPECT_EQ(parsed.error->message.rfind("line " + std::to_string(GetParam().line) + ": ", 0), 0u)
            << parsed.error->message;
    }
    EXPECT_NE(parsed.error->message.find(GetParam().mentions), std::string::npos) << parsed.error->message;
}

// The good recording's lines: 1 magic, 2-9 header (version, seed, device-time, language,
// screen, fps, data-dir, one data line), 10 start, 11 fixed 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingDamage,
    ::testing::Values(Damage{"empty", "", 0, "not a brasstide recording"},
                      Damage{"another_file", "at 1 tap 3 4\n", 1, "not a brasstide recording"},
                      Damage{"newer_format", "brasstide-recording 2\n", 1, "recording format 2"},
                      Damage{"no_seed", "brasstide-recording 1\nversion 1\nstart\n", 0, "no 'seed'"},
                      Damage{"no_start", Good().substr(0, Good().find("start")), 0, "no 'start'"},
                      Damage{"unknown_entry", Good() + "jump 3\n", 12, "unknown entry 'jump'"},
                      Damage{"bad_frame_length", Good() + "frames 3 -1\n", 12, "bad frame length '-1'"},
                      Damage{"zero_denominator", Good() + "frames 3 1/0\n", 12, "bad frame length '1/0'"},
                      Damage{"cut_line", Good() + "fixed\n", 12, "'fixed' takes 1 value"},
                      Damage{"bare_count_first", Good() + "12\n", 12, "no frame length before it"},
                      Damage{"bad_position", Good() + "mouse click 1 nan\n", 12, "bad position"},
                      Damage{"unknown_key", Good() + "key f13\n", 12, "unknown key 'f13'"},
                      Damage{"dump_is_output", Good() + "dump /etc/passwd\n", 12,
                             "'dump' is not a step a recording holds"},
                      Damage{"tap_is_an_event", Good() + "tap 3 4\n", 12, "'tap' is not a step"},
                      Damage{"bad_command", Good() + "background soon\n", 12, "bad background time"},
                      Damage{"header_after_steps", Good() + "seed 4\n", 12, "belongs to the header"},
                      Damage{"twice", "brasstide-recording 1\nseed 1\nseed 2\n", 3, "'seed' is given twice"},
                      Damage{"bad_escape", Good() + "log info a\\qb\n", 12, "bad escape"},
                      Damage{"data_path", "brasstide-recording 1\ndata 3 " + std::string(64, 'a') + " ../x\n", 2,
                             "bad data file name"},
                      Damage{"short_sha", "brasstide-recording 1\ndata 3 abc x\n", 2, "bad SHA-256"},
                      Damage{"end_miscounts", Good() + "end 11 state " + std::string(64, 'a') + " player none\n", 12,
                             "the end counts 11 frames, the steps 10"},
                      Damage{"after_end", Good() + "end 10 state " + std::string(64, 'a') + " player none\nfixed 1\n",
                             13, "nothing may follow 'end'"}),
    [](const ::testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

TEST(Recording, FrameLengthsUseAFractionOnlyWhenItIsExact) {
    EXPECT_EQ(FrameLength(1.0 / 60), "1/60");
    EXPECT_EQ(FrameLength(1.0 / 15), "1/15");
    // The quotient has to give back the same double, and 17 / 1000 does so for 0.017.
    EXPECT_EQ(FrameLength(0.017), "17/1000");
    const double odd = 0.1 + 0.2;
    double back = 0;
    // 0.1 + 0.2 is 0.30000000000000004, not 3/10. sscanf would stop at a slash and read only the
    // number before it, so equality also shows that no fraction was written.
    std::sscanf(FrameLength(odd).c_str(), "%lf", &back);
    EXPECT_EQ(back, odd) << FrameLength(odd);
}

}  // namespace
}  // namespace bt::runner
