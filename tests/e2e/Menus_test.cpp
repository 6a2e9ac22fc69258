// A new player presses through the screens around the table with the real binary: the start
// screen, the shop and back, the prize panel and its help, the menu and its notification switch;
// then comes back for a second run.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "support/Runner.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

bool Shows(const nlohmann::json& dump, const std::string& panel) {
    const auto& shown = dump["shown"];
    return std::find(shown.begin(), shown.end(), panel) != shown.end();
}

bool Active(const nlohmann::json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
        if (o["name"] == name) return o["active"].get<bool>();
    ADD_FAILURE() << "no object " << name;
    return false;
}

struct Step {
    double at;
    const char* press;  // null: look only
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
    const char* mode;
};

TEST(Screens, ANewPlayerPressesThroughEveryScreenAndBack) {
    TempDir dir;
    // The table comes up after the loader's second.
    const std::vector<Step> steps = {
        {1.5, nullptr, {"StartUIPanel"}, {"CentralUIPanel", "LeftUIPanel", "RightUIPanel", "CoinsShop"}, "Playing"},
        // The machine's intro hides the HUD for a few seconds after the start.
        {2, "PlayButton", {"LeftUIPanel", "RightUIPanel"}, {"StartUIPanel", "CentralUIPanel"}, "Playing"},
        {6, nullptr, {"CentralUIPanel", "LeftUIPanel", "RightUIPanel"}, {"StartUIPanel"}, "Playing"},
        {7, "CoinsShopButton", {"CoinsShop"}, {"CentralUIPanel", "LeftUIPanel", "RightUIPanel"}, "ViewMenu"},
        {8, "BackButton", {"CentralUIPanel", "RightUIPanel"}, {"CoinsShop"}, "Playing"},
        {9, "PrizeButton", {"PrizePanel", "Prize_UIController", "PrizeDownPanel", "CentralUIPanel"}, {}, "ViewMenu"},
        {10, "HelpButton", {"PrizePanel", "Help"}, {}, "ViewMenu"},
        {11, "CloseHelp", {"PrizePanel"}, {"Help"}, "ViewMenu"},
        {12, "BackButton", {"CentralUIPanel"}, {"PrizePanel", "Prize_UIController", "PrizeDownPanel"}, "Playing"},
        {13, "SpetialButton", {"MenuPanel", "CentralUIPanel"}, {}, "ViewMenu"},
        {14, "5.Notification", {"MenuPanel"}, {}, "ViewMenu"},
        {15, "BackButton", {"CentralUIPanel"}, {"MenuPanel"}, "Playing"},
    };
    std::string script;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].press) script += "at " + std::to_string(steps[i].at) + " press " + steps[i].press + "\n";
        script +=
            "at " + std::to_string(steps[i].at + 0.2) + " dump " + (dir / ("step" + std::to_string(i))).string() + "\n";
    }
    auto run = RunHeadless(dir.path(), script, {"--seconds", "16"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(std::string("after ") + (steps[i].press ? steps[i].press : "the start"));
        const auto dump = nlohmann::json::parse(ReadFile(dir / ("step" + std::to_string(i))));
        for (const char* p : steps[i].shown) EXPECT_TRUE(Shows(dump, p)) << p << " shown";
        for (const char* p : steps[i].hidden) EXPECT_FALSE(Shows(dump, p)) << p << " hidden";
        EXPECT_EQ(dump["mode"], steps[i].mode);
        if (i == 0) {
            EXPECT_EQ(dump["purse"], 30);
        }
        if (i == 1) {
            EXPECT_EQ(dump["purse"], 200) << "the start purse";
            EXPECT_EQ(dump["settings"]["OnceOnly"], "true");
        }
        if (i == 10) {
            EXPECT_FALSE(Active(dump, "5.Notification"));
            EXPECT_TRUE(Active(dump, "5.Notification0")) << "the switch shows off";
        }
    }
    EXPECT_EQ(LogCount(run.dump, "170 Coins rewarded at Start."), 1);
    EXPECT_EQ(run.dump["settings"]["notification"], "false") << "the switch is saved with the table";

    // A second run: no second start purse, and the menu shows the switch as it was left.
    auto again = RunHeadless(
        dir.path(), "at 1.5 press PlayButton\nat 2 press SpetialButton\nat 2.5 dump " + (dir / "again").string() + "\n",
        {"--seconds", "3"});  // the same data folder
    ASSERT_EQ(again.result.exitCode, 0) << again.result.err;
    const auto menu = nlohmann::json::parse(ReadFile(dir / "again"));
    EXPECT_EQ(LogCount(again.dump, "170 Coins rewarded at Start."), 0);
    EXPECT_TRUE(Active(menu, "5.Notification0"));
    EXPECT_FALSE(Active(menu, "5.Notification"));
}

// The machine's intro hides the HUD for its few seconds; a screen opened meanwhile that put the
// play panels away keeps the HUD away when the intro ends, and its back button brings it all back.
TEST(Screens, TheIntroDoesNotBringTheHudBackOverAScreenOpenedDuringIt) {
    TempDir dir;
    const std::string script =
        "at 1.5 press PlayButton\n"
        "at 2 press CoinsShopButton\n"  // the intro runs until about 5.5
        "at 7 dump " +
        (dir / "shop").string() +
        "\n"
        "at 7.5 press BackButton\n"
        "at 8 dump " +
        (dir / "back").string() + "\n";
    auto run = RunHeadless(dir.path(), script, {"--seconds", "8.5"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const auto shop = nlohmann::json::parse(ReadFile(dir / "shop"));
    const auto back = nlohmann::json::parse(ReadFile(dir / "back"));
    EXPECT_TRUE(Shows(shop, "CoinsShop"));
    EXPECT_FALSE(Shows(shop, "CentralUIPanel")) << "the HUD and the bell stay away under the shop";
    EXPECT_FALSE(Shows(shop, "RightUIPanel"));
    for (const char* panel : {"CentralUIPanel", "LeftUIPanel", "RightUIPanel"})
        EXPECT_TRUE(Shows(back, panel)) << panel;
    EXPECT_FALSE(Shows(back, "CoinsShop"));
}

// A new player who takes the welcome offer to the shop and comes back from it plays on the start
// purse from then on; the next start's PLAY pays nothing and takes nothing back.
TEST(Screens, ANewPlayerWhoTakesTheOfferFirstGetsTheStartPurseOnce) {
    TempDir dir;
    auto first = RunHeadless(dir.path(),
                             "at 1.5 press OfferButton\nat 2 press GetCoinsButton\nat 3 press BackButton\n"
                             "at 3.5 dump " +
                                 (dir / "back").string() + "\n",
                             {"--seconds", "4"});
    ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
    const auto back = nlohmann::json::parse(ReadFile(dir / "back"));
    EXPECT_TRUE(Shows(back, "LeftUIPanel"));
    EXPECT_GE(back["purse"].get<int>(), 200);
    EXPECT_EQ(LogCount(first.dump, "170 Coins rewarded at Start."), 1);

    auto again = RunHeadless(dir.path(),
                             "at 1.5 dump " + (dir / "before").string() + "\nat 1.5 press PlayButton\nat 1.55 dump " +
                                 (dir / "again").string() + "\n",
                             {"--seconds", "2"});
    ASSERT_EQ(again.result.exitCode, 0) << again.result.err;
    const auto before = nlohmann::json::parse(ReadFile(dir / "before"));
    const auto played = nlohmann::json::parse(ReadFile(dir / "again"));
    EXPECT_TRUE(Shows(played, "LeftUIPanel"));
    EXPECT_EQ(played["purse"], before["purse"]) << "PLAY on a later start leaves the purse alone";
    for (const auto& line : played["log"])
        EXPECT_EQ(line["text"].get<std::string>().find("Coins rewarded at Start."), std::string::npos) << line;
}

TEST(Screens, TheFreeCoinAlertFollowsAnAdFromTheSecondOneOn) {
    TempDir dir;
    const std::string script =
        "at 1.5 press PlayButton\n"
        "at 2 ad interstitial loaded\n"  // the one asked for at start shows at once
        "at 2.1 ad interstitial opened\n"
        "at 2.5 press AdCloseButton\n"
        "at 2.7 dump " +
        (dir / "first").string() +
        "\n"
        "at 6 press PrizeButton\n"  // asks for another
        "at 6.5 ad interstitial loaded\n"
        "at 6.6 ad interstitial opened\n"
        "at 7 press AdCloseButton\n"
        "at 7.2 dump " +
        (dir / "second").string() + "\n";
    auto run = RunHeadless(dir.path(), script, {"--seconds", "8"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const auto first = nlohmann::json::parse(ReadFile(dir / "first"));
    const auto second = nlohmann::json::parse(ReadFile(dir / "second"));
    EXPECT_FALSE(Shows(first, "AdCard"));
    EXPECT_FALSE(Shows(first, "CoinAlertPanel")) << "not after the first ad";
    EXPECT_TRUE(Shows(second, "CoinAlertPanel")) << "after every later one";
    EXPECT_GE(LogCount(second, "***AD MANAGER INSTANCE***"), 2);
}

// The layout is made for 640 x 1136: on any other screen every element, also one that rides on
// another element (the wheel's close button on its start button, the "+" badge on the wheel's
// entry), stays at its place in that layout, scaled about it with the screen.
TEST(Screens, EveryElementKeepsItsPlaceInTheLayoutOnOtherScreens) {
    const std::string script =
        "at 2 press PlayButton\n"
        "at 7 press WheelEntryButton\n"  // every element on the wheel's screen shows once
        "at 7.5 press WheelStartButton\n"
        "at 8 press WheelStopButton\n"  // its result closes it; no spin is held after
        "at 20 press PrizeButton\n";
    auto positions = [&](const std::string& size) {
        TempDir dir;
        auto run = RunHeadless(dir.path(), script, {"--seconds", "21", "--size", size});
        EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
        EXPECT_TRUE(Active(run.dump, "GetSpinBadge")) << size;
        return run.dump["objects"];
    };
    const auto reference = positions("640x1136");
    for (const std::string size : {"1080x1920", "1280x720"}) {
        const auto objects = positions(size);
        ASSERT_EQ(objects.size(), reference.size()) << size;
        for (size_t i = 0; i < objects.size(); ++i) {
            const auto& a = reference[i]["position"];
            const auto& b = objects[i]["position"];
            // 1080 x 1920 is a hair wider than the layout: the aspect shift moves things by a pixel or two
            for (int axis : {0, 1})
                EXPECT_NEAR(a[axis].get<double>(), b[axis].get<double>(), 3.0)
                    << size << ": " << objects[i]["name"] << (axis == 0 ? " x" : " y");
        }
    }
}

}  // namespace
}  // namespace bt::test
