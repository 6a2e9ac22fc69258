// The headless script language: every command, comments, ordering and line-numbered errors.
#include "apps/brasstide/Script.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace bt::runner {
namespace {

// The input is deliberately out of time order: quit at 7 is written first but must come out
// seventh, just before kill at 8. The full-line comment, trailing comment, blank line and CRLF
// ending must yield neither a command nor an error.
TEST(Script, ParsesEveryCommandInTimeOrder) {
    auto s = ParseScript(
        "# a comment line\n"
        "at 7 quit\n"
        "at 1.5 tap 320 300   # trailing comment\n"
        "\n"
        "at 2 press Play\r\n"
        "at 3 key escape\n"
        "at 4 background 1000\n"
        "at 5 clock 2026-12-25T08:00:00\n"
        "at 6 dump out.json\n"
        "at 8 kill\n");
    ASSERT_FALSE(s.error) << s.error->message;
    // Stops the test here on a wrong count, since the fixed indexes below would otherwise read
    // past the end of the vector.
    ASSERT_EQ(s.commands.size(), 8u);
    std::vector<std::string_view> names;
    for (auto& c : s.commands) names.push_back(CommandName(c.body));
    EXPECT_EQ(names,
              (std::vector<std::string_view>{"tap", "press", "key", "background", "clock", "dump", "quit", "kill"}));
    auto& tap = std::get<TapCommand>(s.commands[0].body);
    EXPECT_FLOAT_EQ(tap.x, 320);
    EXPECT_FLOAT_EQ(tap.y, 300);
    EXPECT_EQ(s.commands[0].line, 3);
    // This line ended in CRLF, so the exact match also shows that no carriage return stays on the
    // last argument.
    EXPECT_EQ(std::get<PressCommand>(s.commands[1].body).name, "Play");
    EXPECT_DOUBLE_EQ(std::get<BackgroundCommand>(s.commands[3].body).seconds, 1000);
    EXPECT_EQ(std::get<ClockCommand>(s.commands[4].body).when.ToIso(), "2026-12-25T08:00:00");
}

// The two commands order their arguments differently: ad takes the format and then the answer,
// store takes the answer and then the product. In "ad rewarded rewarded" the same word is
// therefore read first as a format and then as an answer.
TEST(Script, AdAndStoreAnswersAndTheF12Key) {
    auto s = ParseScript(
        "at 1 ad interstitial loaded\n"
        "at 2 ad rewarded rewarded\n"
        "at 3 ad banner failed\n"
        "at 4 store cancelled coins_450\n"
        "at 5 key f12\n");
    ASSERT_FALSE(s.error) << s.error->message;
    ASSERT_EQ(s.commands.size(), 5u);
    const auto& ad = std::get<AdCommand>(s.commands[0].body);
    EXPECT_EQ(ad.format, AdFormat::Interstitial);
    EXPECT_EQ(ad.answer, AdAnswer::Loaded);
    EXPECT_EQ(std::get<AdCommand>(s.commands[1].body).answer, AdAnswer::Rewarded);
    EXPECT_EQ(std::get<AdCommand>(s.commands[2].body).format, AdFormat::Banner);
    const auto& store = std::get<StoreCommand>(s.commands[3].body);
    EXPECT_EQ(store.result, PurchaseResult::Cancelled);
    EXPECT_EQ(store.product, "coins_450");
    EXPECT_EQ(std::get<KeyCommand>(s.commands[4].body).code, Key::F12);
    EXPECT_EQ(CommandName(s.commands[3].body), "store");
}

// Sorting by time has to be stable. B and A share time 1 and are written against alphabetical
// order, so a tie broken by name would swap them, while C at 0.5 still moves to the front.
TEST(Script, EqualTimesKeepFileOrder) {
    auto s = ParseScript("at 1 press B\nat 1 press A\nat 0.5 press C\n");
    ASSERT_FALSE(s.error);
    EXPECT_EQ(std::get<PressCommand>(s.commands[0].body).name, "C");
    EXPECT_EQ(std::get<PressCommand>(s.commands[1].body).name, "B");
    EXPECT_EQ(std::get<PressCommand>(s.commands[2].body).name, "A");
}

// One script that must be refused: the 1-based line at fault, and a piece of the message that
// tells this fault from the others.
struct BadLine {
    const char* text;
    int line;
    const char* mentions;
};

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, NameTheLineAndTheFault) {
    auto s = ParseScript(GetParam().text);
    ASSERT_TRUE(s.error) << GetParam().text;
    EXPECT_EQ(s.error->line, GetParam().line);
    EXPECT_NE(s.error->message.find("line " + std::to_string(GetParam().line) + ":"), std::string::npos);
    EXPECT_NE(s.error->message.find(GetParam().mentions), std::string::npos) << s.error->message;
    // Holds even where a good line comes before the bad one, as in "at 1 quit" followed by "tap 3
    // 4": the quit already read must not be handed out.
    EXPECT_TRUE(s.commands.empty()) << "a bad script runs nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(BadLine{"at 1 jump\n", 1, "unknown command 'jump'"},
                      BadLine{"at 1 quit\ntap 3 4\n", 2, "expected 'at TIME COMMAND'"},
                      BadLine{"at soon quit\n", 1, "bad time 'soon'"}, BadLine{"at -1 quit\n", 1, "bad time"},
                      BadLine{"at nan quit\n", 1, "bad time"}, BadLine{"at 1\n", 1, "missing command"},
                      BadLine{"at\n", 1, "missing time"}, BadLine{"\n\nat 1 tap 3\n", 3, "takes 2 arguments"},
                      BadLine{"at 1 tap 3 y\n", 1, "bad tap position"}, BadLine{"at 1 key space\n", 1, "unknown key"},
                      BadLine{"at 1 background -5\n", 1, "bad background time"},
                      BadLine{"at 1 clock 2026-02-30T10:00:00\n", 1, "bad date and time"},
                      BadLine{"at 1 quit now\n", 1, "takes 0 arguments"},
                      BadLine{"at 1 kill -9\n", 1, "takes 0 arguments"}, BadLine{"at 1 dump\n", 1, "takes 1 argument"},
                      BadLine{"at 1 ad video loaded\n", 1, "unknown ad kind 'video'"},
                      BadLine{"at 1 ad banner clicked\n", 1, "unknown ad answer 'clicked'"},
                      BadLine{"at 1 ad interstitial rewarded\n", 1, "only a rewarded video"},
                      BadLine{"at 1 ad rewarded\n", 1, "takes 2 arguments"},
                      BadLine{"at 1 store refund coins_120\n", 1, "unknown store answer 'refund'"},
                      BadLine{"at 1 store success\n", 1, "takes 2 arguments"}),
    [](const ::testing::TestParamInfo<BadLine>& i) { return test::CaseName(i.param.text); });

}  // namespace
}  // namespace bt::runner
