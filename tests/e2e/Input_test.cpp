// Taps and presses as a player makes them, through the real binary: a tap on the table under an
// open screen drops nothing, a burst of taps drops no more than the purse holds, and the shop
// reached from the start screen leads back to it.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Runner.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

constexpr const char* kClock = "2026-12-24T09:00:00";
// Points of the tap zone (top left origin) on the 640 x 1136 screen: its middle and near its corners.
const char* const kTableTaps[] = {"tap 320 180", "tap 200 120", "tap 440 220", "tap 320 80"};

bool Shows(const nlohmann::json& dump, const std::string& panel) {
    const auto& shown = dump["shown"];
    return std::find(shown.begin(), shown.end(), panel) != shown.end();
}

nlohmann::json Dump(const TempDir& dir, const std::string& name) { return nlohmann::json::parse(ReadFile(dir / name)); }

// A returning player with `purse` coins, an empty table and the start purse already had.
void ReturningPlayer(const TempDir& dir, int purse) {
    std::filesystem::create_directories(dir / "data");
    WriteFile(dir / "data" / "PlayerData.txt",
              R"({"Coins":[],"Level":"1","CoinsCount":")" + std::to_string(purse) +
                  R"(","Score":"0/100","PrizeCollection":{"SubTypeList":[]},"LastExitTime":")" + kClock + "\"}");
    WriteFile(dir / "data" / "settings.json", R"({"OnceOnly":"true"})");
}

struct OpenScreen {
    const char* name;
    std::vector<const char*> opening;  // script commands, a fifth of a second apart
    const char* panel;                 // what is shown over the table
};

void PrintTo(const OpenScreen& c, std::ostream* os) { *os << c.name; }

class TapUnderAScreen : public ::testing::TestWithParam<OpenScreen> {};

TEST_P(TapUnderAScreen, DropsNoCoinAndLeavesTheScreenOpen) {
    const OpenScreen& c = GetParam();
    TempDir dir;
    // The table comes up after the loader's second; the intro after PLAY is over by 6 s.
    std::string script;
    double at = 6.0;
    for (const char* command : c.opening) {
        script += "at " + std::to_string(at) + " " + command + "\n";
        at += 0.2;
    }
    script += "at " + std::to_string(at) + " dump " + (dir / "open.json").string() + "\n";
    for (const char* tap : kTableTaps) {
        at += 0.2;
        script += "at " + std::to_string(at) + " " + tap + "\n";
    }
    script += "at " + std::to_string(at + 0.3) + " dump " + (dir / "tapped.json").string() + "\n";
    auto run = RunHeadless(dir.path(), "at 1.5 press PlayButton\n" + script,
                           {"--seconds", std::to_string(at + 0.5), "--clock", kClock});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const auto open = Dump(dir, "open.json");
    const auto tapped = Dump(dir, "tapped.json");
    ASSERT_TRUE(Shows(open, c.panel)) << "the screen did not open";
    EXPECT_EQ(tapped["counts"]["dropped"], 0);
    EXPECT_EQ(tapped["purse"], open["purse"]);
    EXPECT_TRUE(Shows(tapped, c.panel)) << "a tap beside the screen closed it";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TapUnderAScreen,
    ::testing::Values(OpenScreen{"Shop", {"press CoinsShopButton"}, "CoinsShop"},
                      OpenScreen{"StoreCard", {"press CoinsShopButton", "press 120Button"}, "StoreCard"},
                      OpenScreen{"PrizePanel", {"press PrizeButton"}, "PrizePanel"},
                      OpenScreen{"PrizeHelp", {"press PrizeButton", "press HelpButton"}, "Help"},
                      OpenScreen{"Menu", {"press SpetialButton"}, "MenuPanel"},
                      OpenScreen{"CoinsKey", {"press SpetialButton", "press 1.CoinsKey"}, "SpetialPanel"},
                      OpenScreen{"Wheel", {"press WheelEntryButton"}, "SpinWheelPanel"},
                      OpenScreen{"RatingPrompt", {"press RateButton"}, "RateUsPanel"},
                      OpenScreen{"AdCard", {"ad interstitial loaded", "ad interstitial opened"}, "AdCard"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Taps, ABurstInOneFrameDropsNoMoreCoinsThanThePurseHolds) {
    TempDir dir;
    ReturningPlayer(dir, 3);
    std::string script = "at 1.5 press PlayButton\n";
    for (int i = 0; i < 40; ++i) script += "at 6 tap 320 180\n";
    script += "at 9 dump " + (dir / "after.json").string() + "\n";
    auto run = RunHeadless(dir.path(), script, {"--seconds", "9.5", "--clock", kClock});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const auto after = Dump(dir, "after.json");
    EXPECT_EQ(after["counts"]["dropped"], 3);
    EXPECT_EQ(after["purse"], 0);
    EXPECT_EQ(after["coins"].size(), 3u);
    EXPECT_TRUE(Shows(after, "ShopAlertPanel")) << "the taps past the last coin offer the shop";
}

// On the start screen the table runs and takes taps; with the purse empty a tap offers the shop.
// Leaving the shop returns to the start screen, whose button still starts the game.
TEST(Taps, AnEmptyPurseOnTheStartScreenLeadsThroughTheShopBackToIt) {
    TempDir dir;
    ReturningPlayer(dir, 0);
    const std::vector<std::pair<const char*, const char*>> steps = {{"tap 320 180", "alert"},
                                                                    {"press ShopButton", "shop"},
                                                                    {"press BackButton", "back"},
                                                                    {"press PlayButton", "play"}};
    std::string script;
    double at = 1.5;
    for (const auto& [command, dump] : steps) {
        script += "at " + std::to_string(at) + " " + command + "\n";
        script += "at " + std::to_string(at + 0.2) + " dump " + (dir / dump).string() + "\n";
        at += 0.5;
    }
    auto run = RunHeadless(dir.path(), script, {"--seconds", std::to_string(at), "--clock", kClock});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    using Shown = std::vector<std::string>;
    auto shown = [&](const char* dump) { return Dump(dir, dump)["shown"].get<Shown>(); };
    EXPECT_EQ(shown("alert"), (Shown{"ShopAlertPanel", "StartUIPanel"}));
    EXPECT_EQ(shown("shop"), (Shown{"StartUIPanel", "CoinsShop"}));
    EXPECT_EQ(shown("back"), (Shown{"StartUIPanel"})) << "the play panels under the start screen";
    EXPECT_EQ(Dump(dir, "back")["mode"], "Playing");
    const auto play = Dump(dir, "play");
    EXPECT_FALSE(Shows(play, "StartUIPanel"));
    for (const char* panel : {"LeftUIPanel", "RightUIPanel"}) EXPECT_TRUE(Shows(play, panel)) << panel;
}

}  // namespace
}  // namespace bt::test
