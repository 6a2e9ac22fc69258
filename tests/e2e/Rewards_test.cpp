// The rewards through the real binary: a day change by the device clock grants a spin, the wheel's
// buttons pressed by name pay the segment the rules give at any frame rate, a spin cut short is
// kept for the next start, and a spin is bought.
#include <csignal>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/Runner.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

nlohmann::json Dump(const TempDir& dir, const std::string& name) {
    return nlohmann::json::parse(ReadFile(dir / name), nullptr, false);
}

bool Shown(const nlohmann::json& dump, const std::string& name) {
    for (const auto& n : dump["shown"])
        if (n == name) return true;
    return false;
}

TEST(RewardsE2E, ADayChangeByTheClockGrantsASpin) {
    TempDir dir;
    auto first = RunHeadless(dir.path(), "", {"--seconds", "2", "--clock", "2026-12-24T23:58:00"});
    ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
    EXPECT_EQ(first.dump["settings"]["allowedSpins"], 1) << "the first start of all";
    EXPECT_EQ(first.dump["settings"]["dailyLoginDayNumber"], 1);

    // The script moves the device past midnight just before the table starts (after the loader's
    // second).
    auto next = RunHeadless(dir.path(), "at 1 clock 2026-12-25T00:02:00\n",
                            {"--seconds", "2", "--clock", "2026-12-24T23:59:00"});
    ASSERT_EQ(next.result.exitCode, 0) << next.result.err;
    EXPECT_EQ(next.dump["settings"]["allowedSpins"], 2);
    EXPECT_EQ(next.dump["settings"]["dailyLoginDayNumber"], 2);
    EXPECT_EQ(next.dump["settings"]["dailyLoginSavedDate"], "2026-12-25T00:02:00");

    auto sameDay = RunHeadless(dir.path(), "", {"--seconds", "2", "--clock", "2026-12-25T18:00:00"});
    EXPECT_EQ(sameDay.dump["settings"]["allowedSpins"], 2);
    auto setBack = RunHeadless(dir.path(), "", {"--seconds", "2", "--clock", "2026-12-20T09:00:00"});
    EXPECT_EQ(setBack.dump["settings"]["allowedSpins"], 2) << "a clock set back grants nothing";
    EXPECT_EQ(setBack.dump["settings"]["dailyLoginSavedDate"], "2026-12-25T00:02:00");
}

class WheelE2E : public ::testing::TestWithParam<int> {};

// Started at 3 s and stopped at 5.4 s (the table comes up after the loader's second), the rules
// bring segment 8 (50 coins) under the pin at 12.57 s: 2.4 s of spinning (1.44 s up to 360
// degrees a second) and 7.17 s of braking.
TEST_P(WheelE2E, PressingTheWheelsButtonsPaysTheRulesSegment) {
    TempDir dir;
    const std::string script =
        "at 1.5 press PlayButton\n"
        "at 2 press WheelEntryButton\n"
        "at 3 press WheelStartButton\n"
        "at 5.4 press WheelStopButton\n"
        "at 7 dump " +
        (dir / "braking.json").string() +
        "\n"
        "at 12.56 dump " +
        (dir / "before.json").string() +
        "\n"
        "at 12.57 dump " +
        (dir / "paid.json").string() +
        "\n"
        "at 16 dump " +
        (dir / "closed.json").string() + "\n";
    auto run =
        RunHeadless(dir.path(), script,
                    {"--seconds", "16.5", "--fps", std::to_string(GetParam()), "--clock", "2026-12-24T10:00:00"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;

    const auto braking = Dump(dir, "braking.json");
    EXPECT_TRUE(Shown(braking, "SpinWheelPanel"));
    EXPECT_EQ(braking["mode"], "ViewMenu");
    EXPECT_EQ(braking["settings"]["SpinFromButton"], "true");

    const auto before = Dump(dir, "before.json");
    const auto paid = Dump(dir, "paid.json");
    EXPECT_EQ(LogCount(before, "-> INDEX:\t8"), 0);
    EXPECT_EQ(LogCount(paid, "-> INDEX:\t8"), 1);
    ASSERT_EQ(paid["counts"]["won"], before["counts"]["won"]) << "a coin won beside the payout";
    EXPECT_EQ(paid["purse"].get<int>() - before["purse"].get<int>(), 50);
    EXPECT_EQ(paid["settings"]["allowedSpins"], 0) << "the daily spin is used up";
    EXPECT_EQ(paid["settings"]["SpinFromButton"], "false");
    EXPECT_EQ(paid["sounds"]["Sound_WheelWin"], 1);

    const auto closed = Dump(dir, "closed.json");
    EXPECT_FALSE(Shown(closed, "SpinWheelPanel"));
    EXPECT_EQ(closed["mode"], "Playing");
    EXPECT_EQ(LogCount(closed, "-> Calling Ads Spin Ends<-"), 1);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, WheelE2E, ::testing::Values(30, 60, 240),
                         [](const ::testing::TestParamInfo<int>& info) { return "Fps" + std::to_string(info.param); });

TEST(RewardsE2E, ASpinIsBoughtForTwentyCoins) {
    TempDir dir;
    // The daily spin is spent first, so the entry's place offers to buy one. The table comes up
    // after the loader's second.
    const std::string script =
        "at 1.5 press PlayButton\n"
        "at 2 press WheelEntryButton\n"
        "at 2.5 press WheelStartButton\n"
        "at 3 press WheelStopButton\n"
        "at 14 press GetSpinButton\n"
        "at 14.5 dump " +
        (dir / "offer.json").string() +
        "\n"
        "at 14.98 dump " +
        (dir / "before.json").string() +
        "\n"
        "at 15 press GetASpinBuyButton\n"
        "at 15 dump " +
        (dir / "bought.json").string() + "\n";
    auto run = RunHeadless(dir.path(), script, {"--seconds", "15.5", "--clock", "2026-12-24T10:00:00"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const auto offer = Dump(dir, "offer.json");
    EXPECT_TRUE(Shown(offer, "GetASpinPanel"));
    EXPECT_EQ(offer["settings"]["allowedSpins"], 0);
    const auto before = Dump(dir, "before.json");
    const auto bought = Dump(dir, "bought.json");
    ASSERT_GE(before["purse"].get<int>(), 20);
    ASSERT_EQ(bought["counts"]["won"], before["counts"]["won"]);
    EXPECT_EQ(bought["purse"].get<int>() - before["purse"].get<int>(), -20);
    EXPECT_EQ(bought["settings"]["allowedSpins"], 1);
    EXPECT_FALSE(Shown(bought, "GetASpinPanel"));
}

struct CutCase {
    const char* name;
    const char* command;  // what ends the run while the wheel brakes
    int exitCode;
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class SpinCutShort : public ::testing::TestWithParam<CutCase> {};

// The game ended while the wheel brakes, before it pays, costs the player nothing: the next start
// (the same day, so no new daily spin) holds the spin again, and playing it pays once and uses it.
TEST_P(SpinCutShort, KeepsTheSpinForTheNextStart) {
    TempDir dir;
    const std::string spin =
        "at 1.5 press PlayButton\n"
        "at 2 press WheelEntryButton\n"
        "at 3 press WheelStartButton\n"
        "at 5.4 press WheelStopButton\n";
    auto cut = RunHeadless(
        dir.path(), spin + "at 8 dump " + (dir / "braking.json").string() + "\nat 8.02 " + GetParam().command + "\n",
        {"--seconds", "20", "--clock", "2026-12-24T10:00:00"});
    ASSERT_EQ(cut.result.exitCode, GetParam().exitCode) << cut.result.err;
    const auto braking = Dump(dir, "braking.json");
    ASSERT_EQ(braking["settings"]["SpinFromButton"], "true") << "the wheel was not braking";
    EXPECT_EQ(braking["settings"]["allowedSpins"], 1);
    EXPECT_EQ(LogCount(braking, "Spin Reward"), 0);

    auto next = RunHeadless(dir.path(), "at 1 dump " + (dir / "start.json").string() + "\n" + spin,
                            {"--seconds", "16", "--clock", "2026-12-24T10:05:00"});
    ASSERT_EQ(next.result.exitCode, 0) << next.result.err;
    EXPECT_EQ(Dump(dir, "start.json")["settings"]["allowedSpins"], 1) << "the spin cut short is lost";
    EXPECT_EQ(LogCount(next.dump, "-> INDEX:\t8"), 1);
    EXPECT_EQ(LogCount(next.dump, "Spin Reward"), 1);
    EXPECT_EQ(next.dump["settings"]["allowedSpins"], 0);
    EXPECT_EQ(next.dump["settings"]["SpinFromButton"], "false");
}

INSTANTIATE_TEST_SUITE_P(Ends, SpinCutShort,
                         ::testing::Values(CutCase{"Killed", "kill", 128 + SIGKILL}, CutCase{"Quit", "quit", 0},
                                           CutCase{"EscapeKey", "key escape", 0}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt::test
