// The table across processes of the real binary: one run plays, goes to the background and
// closes; the next run on the same data folder shows the same coins, purse (plus the credit for
// the time away), score, level and prizes. Hand-made files: a damaged user-data file is kept
// aside (and a second one beside it), one bad value costs only itself, and an earlier preferences
// file with an unreadable coin count is kept aside for the user-data file, stored counters at the
// largest integer stay there. A kill in the frame after a grant from outside the table (the start
// purse, a spin's payout, a rewarded video, the rating reward) keeps it; one after a return from
// the background or after minutes on the running table does not have the next start pay that time
// again.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>

#include "engine/core/Clock.h"
#include "support/Runner.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

double Distance(const nlohmann::json& a, const nlohmann::json& b) {
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        double d = a[i].get<double>() - b[i].get<double>();
        sum += d * d;
    }
    return std::sqrt(sum);
}

TEST(PersistenceE2E, TheTableComesBackInANewProcess) {
    TempDir dir;
    // Short enough that the purse stays under 40, so the credit for the time away shows. The table
    // comes up after the loader's second.
    const std::string script = "at 1.5 tap 320 180\nat 1.7 tap 250 200\nat 1.9 tap 400 190\nat 2.2 background 1000\n";
    auto first = RunHeadless(dir.path(), script, {"--seconds", "4", "--clock", "2026-12-24T09:00:00"});
    ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
    ASSERT_TRUE(first.dump.is_object());
    EXPECT_TRUE(HasLog(first.dump, "Enter to background"));
    EXPECT_GT(first.dump["counts"]["dropped"].get<int>(), 0) << "the run played";

    // What the closing run left on disk is exactly the table it dumped as it closed.
    const auto dataFile = dir / "data" / "PlayerData.txt";
    auto saved = nlohmann::json::parse(ReadFile(dataFile), nullptr, false);
    ASSERT_TRUE(saved.is_object()) << "no user-data file";
    const auto& before = first.dump["coins"];
    ASSERT_EQ(saved["Coins"].size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const auto& c = saved["Coins"][i];
        nlohmann::json pos = {c["PositionX"], c["PositionY"], c["PositionZ"]};
        EXPECT_LT(Distance(pos, before[i]["position"]), 1e-5) << "coin " << i;
    }
    EXPECT_EQ(saved["CoinsCount"], std::to_string(first.dump["purse"].get<int>()));

    auto second = RunHeadless(dir.path(), "", {"--seconds", "1.05", "--clock", "2026-12-24T10:00:00"});
    ASSERT_EQ(second.result.exitCode, 0) << second.result.err;
    const auto& after = second.dump["coins"];
    ASSERT_EQ(after.size(), before.size());
    int still = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE("coin " + std::to_string(i));
        EXPECT_EQ(after[i]["kind"], before[i]["kind"]);
        EXPECT_EQ(after[i].value("prize", nlohmann::json()), before[i].value("prize", nlohmann::json()));
        double moved = Distance(after[i]["position"], before[i]["position"]);
        EXPECT_LT(moved, 0.4) << "two physics steps at most since the restore";
        still += moved < 0.02;
    }
    EXPECT_GE(still * 10, static_cast<int>(before.size()) * 8) << "resting coins rest where they were";
    EXPECT_EQ(second.dump["level"], first.dump["level"]);
    EXPECT_EQ(second.dump["score"], first.dump["score"]);
    EXPECT_EQ(second.dump["prizes"], first.dump["prizes"]);

    // One coin per full 300 s between the last save and this start, up to 40.
    auto exit = LocalDateTime::ParseIso(saved["LastExitTime"].get<std::string>());
    ASSERT_TRUE(exit) << saved["LastExitTime"];
    const int64_t away = LocalDateTime::ParseIso("2026-12-24T10:00:00")->ToSeconds() - exit->ToSeconds();
    const int purse = first.dump["purse"].get<int>();
    const int expected = purse >= 40 ? purse : static_cast<int>(std::min<int64_t>(purse + away / 300, 40));
    EXPECT_EQ(second.dump["purse"].get<int>(), expected) << "away " << away << " s";
}

TEST(PersistenceE2E, ADamagedUserDataFileIsKeptAsideAndPlayStartsFresh) {
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    WriteFile(dir / "data" / "PlayerData.txt", "{\"Coins\":[{\"CoinType\":");
    auto run = RunHeadless(dir.path(), "", {"--seconds", "1.5"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(ReadFile(dir / "data" / "PlayerData.txt.bad"), "{\"Coins\":[{\"CoinType\":");
    EXPECT_GT(run.dump["coins"].size(), 30u) << "the fresh table";
    EXPECT_EQ(run.dump["purse"], 30);
    bool named = false;
    for (const auto& e : run.dump["log"])
        named = named ||
                (e["level"] == "error" && e["text"].get<std::string>().find("PlayerData.txt") != std::string::npos);
    EXPECT_TRUE(named) << "an error line names the file";
    auto rewritten = nlohmann::json::parse(ReadFile(dir / "data" / "PlayerData.txt"), nullptr, false);
    EXPECT_TRUE(rewritten.is_object()) << "closing wrote a sound file";
}

// A user-data file of a player far into the game, with `coin` as its first coin.
std::string Veteran(const std::string& level, const std::string& purse, const std::string& coin) {
    return R"({"Mute":false,"PauseTime":1,"Coins":[)" + coin +
           R"(,{"CoinName":"Coin 1","CoinType":0,"PrizeType":0,"PrizeSubType":0,"PositionX":0.5,"PositionY":0.3,)"
           R"("PositionZ":1,"RotationX":0,"RotationY":0,"RotationZ":0,"RotationW":1}],"Level":)" +
           level + R"(,"CoinsCount":)" + purse +
           R"(,"Score":"700/733","PrizeCollection":{"SubTypeList":[{"SubType1List":3,"SubType2List":1,)"
           R"("SubType3List":0,"SubType4List":2}]},"LastExitTime":"2026-12-24T09:00:00","Notification":false})";
}

const std::string kOversizedCoin =
    R"({"CoinName":"Coin 0","CoinType":0,"PositionX":1e400,"PositionY":0.3,"PositionZ":1})";

bool Warned(const nlohmann::json& dump, const std::string& part) {
    for (const auto& e : dump["log"])
        if (e["level"] == "warning" && e["text"].get<std::string>().find(part) != std::string::npos) return true;
    return false;
}

struct HandMadeCase {
    const char* name;
    std::string playerData;
    int purse, level, coins;
    const char* warning;  // a part of a warning the run must log
};

TEST(PersistenceE2E, OneBadValueInAHandMadeFileCostsOnlyItself) {
    const HandMadeCase cases[] = {
        {"a position too large for a double", Veteran("\"7\"", "\"1234\"", kOversizedCoin), 1234, 7, 1,
         "the number \"1e400\""},
        {"purse and level as numbers", Veteran("4", "45", kOversizedCoin), 45, 4, 1, ""},
        {"a large valid purse is clamped", Veteran("\" 12\"", "\"2000000000\"", kOversizedCoin), 1000000000, 12, 1,
         "\"CoinsCount\" \"2000000000\" is past the bound 1000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::filesystem::create_directories(dir / "data");
        WriteFile(dir / "data" / "PlayerData.txt", c.playerData);
        auto run = RunHeadless(dir.path(), "", {"--seconds", "1.05", "--clock", "2026-12-24T09:00:00"});
        ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
        EXPECT_EQ(run.dump["purse"], c.purse);
        EXPECT_EQ(run.dump["level"], c.level);
        EXPECT_EQ(run.dump["score"], "700/733");
        EXPECT_EQ(run.dump["coins"].size(), static_cast<size_t>(c.coins));
        EXPECT_EQ(run.dump["prizes"][0], nlohmann::json({3, 1, 0, 2}));
        EXPECT_FALSE(std::filesystem::exists(dir / "data" / "PlayerData.txt.bad")) << "nothing was put aside";
        if (*c.warning) {
            EXPECT_TRUE(Warned(run.dump, c.warning)) << c.warning;
        }
    }
}

// Stored counters at the largest integer, as a hand edit may leave them: the next day's spin and
// day count stop there, and the game plays on.
TEST(PersistenceE2E, SettingsCountersAtTheLargestIntegerStopThere) {
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    WriteFile(dir / "data" / "settings.json",
              R"({"OnceOnly": "true", "allowedSpins": 2147483647, "dailyLoginDayNumber": 2147483647,
                  "dailyLoginSavedDate": "2026-12-23T09:00:00", "recievedDailyReward": "true"})");
    auto run =
        RunHeadless(dir.path(), "at 1.5 press PlayButton\n", {"--seconds", "3", "--clock", "2026-12-24T09:30:00"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.dump["settings"]["allowedSpins"], 2147483647);
    EXPECT_EQ(run.dump["settings"]["dailyLoginDayNumber"], 2147483647);
    EXPECT_EQ(run.dump["settings"]["dailyLoginSavedDate"].get<std::string>().rfind("2026-12-24", 0), 0u);
}

TEST(PersistenceE2E, EveryDamagedFileIsKeptAsideUnderItsOwnName) {
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    const std::string first = Veteran("\"7\"", "\"1234\"", kOversizedCoin).substr(0, 200);  // cut off
    const std::string second = "{\"Coins\":[{\"CoinType\":";
    WriteFile(dir / "data" / "PlayerData.txt", first);
    ASSERT_EQ(RunHeadless(dir.path(), "", {"--seconds", "1.05"}).result.exitCode, 0);
    WriteFile(dir / "data" / "PlayerData.txt", second);
    auto run = RunHeadless(dir.path(), "", {"--seconds", "1.05"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(ReadFile(dir / "data" / "PlayerData.txt.bad"), first) << "the first damaged file is still there";
    EXPECT_EQ(ReadFile(dir / "data" / "PlayerData.txt.2.bad"), second);
    EXPECT_TRUE(HasLog(run.dump, "Kept damaged file \"" + (dir / "data" / "PlayerData.txt").string() +
                                     "\" aside as \"" + (dir / "data" / "PlayerData.txt.2.bad").string() + "\""));
}

TEST(PersistenceE2E, AnEarlierFileWithAnUnreadableCountIsKeptAsideForTheUserDataFile) {
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    const std::string prefs =
        "coin_count : 2x : System.Int32 ; level : 7 : System.Int32 ; available_coins : 1234 : System.Int32\n";
    WriteFile(dir / "data" / "PlayerPrefs.txt", prefs);
    WriteFile(dir / "data" / "PlayerData.txt", Veteran("\"4\"", "\"45\"", kOversizedCoin));
    auto run = RunHeadless(dir.path(), "", {"--seconds", "1.05", "--clock", "2026-12-24T09:00:00"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.dump["level"], 4) << "the user-data file is read";
    EXPECT_EQ(run.dump["purse"], 45);
    EXPECT_FALSE(HasLog(run.dump, "Coin count is not saved."));
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "PlayerPrefs.txt"));
    EXPECT_EQ(ReadFile(dir / "data" / "PlayerPrefs.txt.bad"), prefs) << "kept, not deleted";
    bool said = false;
    for (const auto& e : run.dump["log"])
        said = said || (e["level"] == "error" &&
                        e["text"].get<std::string>().find("PlayerPrefs.txt\" is damaged") != std::string::npos);
    EXPECT_TRUE(said) << "an error line says so";
}

struct GrantCase {
    const char* name;
    std::string script;  // the grant comes in the frame at `at`
    double at;
    const char* doneKey;  // the stored setting that marks the grant done, if any
    nlohmann::json doneValue;
};
void PrintTo(const GrantCase& c, std::ostream* os) { *os << c.name; }

class KilledAfterAGrant : public ::testing::TestWithParam<GrantCase> {};

// The game is killed before the frame after the grant, long before a save between pauses would come.
// Coins paid from outside the table cannot be won again, and a grant's mark in the stored settings
// outlives the kill: the purse must be in the user-data file already, or the next start has lost it.
TEST_P(KilledAfterAGrant, KeepsTheGrantedPurse) {
    const GrantCase& c = GetParam();
    TempDir dir;
    const auto dumpFile = dir / "granted.json";
    WriteFile(dir / "script.txt", c.script + "at " + std::to_string(c.at) + " dump " + dumpFile.string() + "\nat " +
                                      std::to_string(c.at + 0.02) + " kill\n");
    RunResult killed = RunGame({"--headless", "--seed", "7", "--seconds", "100000", "--clock", "2026-12-24T10:00:00",
                                "--data-dir", (dir / "data").string(), "--script", (dir / "script.txt").string()});
    ASSERT_EQ(killed.exitCode, 128 + SIGKILL) << killed.err;
    auto granted = nlohmann::json::parse(ReadFile(dumpFile), nullptr, false);
    ASSERT_TRUE(granted.is_object()) << "the run never reached the dump";
    if (c.doneKey) {
        ASSERT_EQ(granted["settings"][c.doneKey], c.doneValue);
    }

    auto saved = nlohmann::json::parse(ReadFile(dir / "data" / "PlayerData.txt"), nullptr, false);
    ASSERT_TRUE(saved.is_object()) << "the killed run left no table";
    const int grantedPurse = granted["purse"].get<int>();
    EXPECT_EQ(saved["CoinsCount"], std::to_string(grantedPurse));
    auto next = RunHeadless(dir.path(), "", {"--seconds", "1.05", "--clock", "2026-12-24T10:01:00"});
    ASSERT_EQ(next.result.exitCode, 0) << next.result.err;
    EXPECT_GE(next.dump["purse"].get<int>(), grantedPurse);
    if (c.doneKey) {
        EXPECT_EQ(next.dump["settings"][c.doneKey], c.doneValue);
    }
}

// The wheel's times are those of RewardsE2E: segment 8 (50 coins) is paid at 12.57 s.
const std::string kPlay = "at 1.5 press PlayButton\n";
INSTANTIATE_TEST_SUITE_P(
    Grants, KilledAfterAGrant,
    ::testing::Values(
        GrantCase{"StartPurse", kPlay, 1.5, "OnceOnly", "true"},
        GrantCase{"SpinPayout",
                  kPlay + "at 2 press WheelEntryButton\nat 3 press WheelStartButton\nat 5.4 press WheelStopButton\n",
                  12.57, "allowedSpins", 0},
        GrantCase{"RewardedVideo",
                  kPlay + "at 2 press FreeCoinsBtn\nat 2.5 ad rewarded loaded\nat 3 press FreeCoinsBtn\n"
                          "at 3.2 ad rewarded opened\nat 4 ad rewarded rewarded\n",
                  4, nullptr, nullptr},
        GrantCase{"RatingPrompt", kPlay + "at 2 press RateButton\nat 3 press Yes\n", 3, "RateUsDone", "true"},
        GrantCase{"RateForCoins",
                  kPlay + "at 2 press SpetialButton\nat 2.5 press 1.CoinsKey\nat 3 press RateForCoinsButton\n", 3,
                  "RateUsDone", "true"}),
    [](const ::testing::TestParamInfo<GrantCase>& info) { return std::string(info.param.name); });

struct TimeCase {
    const char* name;
    const char* purse;  // at the start, a minute after the last save
    std::string script;
    double killAt;
    const char* restartAt;  // the device's time at the next start, about a minute after the kill
    int held;               // the purse at the kill and at the next start
};
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class KilledAfterTimeWentBy : public ::testing::TestWithParam<TimeCase> {};

// Time is paid once, by the rule of where it was spent: an hour in the background by the return
// (up to 20 coins), time on the running table by the regeneration (nothing from 20 coins on). A
// kill must not have the next start pay that time again by the cold start's own rule. The table
// is empty, so nothing on it changes the purse and brings a save for that.
TEST_P(KilledAfterTimeWentBy, PaysThatTimeOnce) {
    const TimeCase& c = GetParam();
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    WriteFile(dir / "data" / "PlayerData.txt", std::string(R"({"Coins":[],"Level":"3","CoinsCount":")") + c.purse +
                                                   R"(","Score":"250/309","LastExitTime":"2026-12-24T09:59:00"})");
    const auto dumpFile = dir / "before-kill.json";
    WriteFile(dir / "script.txt", c.script + "at " + std::to_string(c.killAt - 0.5) + " dump " + dumpFile.string() +
                                      "\nat " + std::to_string(c.killAt) + " kill\n");
    // Ten frames a second: minutes of play in a few seconds.
    RunResult killed =
        RunGame({"--headless", "--seed", "7", "--seconds", "100000", "--fps", "10", "--clock", "2026-12-24T10:00:00",
                 "--data-dir", (dir / "data").string(), "--script", (dir / "script.txt").string()});
    ASSERT_EQ(killed.exitCode, 128 + SIGKILL) << killed.err;
    auto before = nlohmann::json::parse(ReadFile(dumpFile), nullptr, false);
    ASSERT_TRUE(before.is_object()) << "the run never reached the kill";
    EXPECT_EQ(before["purse"], c.held);

    auto next = RunHeadless(dir.path(), "", {"--seconds", "1.05", "--clock", c.restartAt});
    ASSERT_EQ(next.result.exitCode, 0) << next.result.err;
    EXPECT_EQ(next.dump["purse"], c.held);
}

INSTANTIATE_TEST_SUITE_P(Times, KilledAfterTimeWentBy,
                         ::testing::Values(TimeCase{"AnHourAwayPaidNothingOnReturn", "25", "at 2 background 3600\n", 3,
                                                    "2026-12-24T11:01:00", 25},
                                           TimeCase{"AnHourAwayPaidOnReturn", "15", "at 2 background 3600\n", 3,
                                                    "2026-12-24T11:01:00", 20},
                                           TimeCase{"TenMinutesOnTheTable", "25", "", 600, "2026-12-24T10:11:00", 25}),
                         [](const ::testing::TestParamInfo<TimeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt::test
