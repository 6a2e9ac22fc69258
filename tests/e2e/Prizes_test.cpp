// The prize panel through the real binary: pieces sold by pressing the panel's buttons pay their
// set's price once each, the sell button goes with the last copy, and what was sold stays sold in
// the next process.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/Runner.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

constexpr const char* kClock = "2026-12-24T10:00:00";

// A returning player's table with no coins on it, so nothing is won while the panel is open:
// two copies of the third set's first piece and one of the last set's last piece.
std::string Collector() {
    std::string sets;
    for (int set = 0; set < 10; ++set) {
        const int first = set == 2 ? 2 : 0, last = set == 9 ? 1 : 0;
        sets += std::string(set ? "," : "") + R"({"SubType1List":)" + std::to_string(first) +
                R"(,"SubType2List":0,"SubType3List":0,"SubType4List":)" + std::to_string(last) + "}";
    }
    return R"({"Mute":false,"PauseTime":0,"Coins":[],"Level":"3","CoinsCount":"100","Score":"250/309",)"
           R"("PrizeCollection":{"SubTypeList":[)" +
           sets + R"(]},"LastExitTime":")" + kClock + R"(","Notification":true})";
}

bool Active(const nlohmann::json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
        if (o["name"] == name) return o["active"].get<bool>();
    ADD_FAILURE() << "no object " << name;
    return false;
}

TEST(PrizesE2E, PiecesSoldFromThePanelPayOnceEachAndStaySold) {
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    WriteFile(dir / "data" / "PlayerData.txt", Collector());
    auto at = [&](double t, const std::string& command) { return "at " + std::to_string(t) + " " + command + "\n"; };
    const std::string script = at(1.3, "press PlayButton") + at(1.5, "press PrizeButton") + at(2, "press 3G1") +
                               at(2.5, "press SellButton") + at(3, "dump " + (dir / "one.json").string()) +
                               at(3.5, "press SellButton") + at(4, "dump " + (dir / "two.json").string()) +
                               at(4.5, "press SellButton") + at(5, "press 10G4") + at(5.5, "press SellButton") +
                               at(6, "press BackButton") + at(6.5, "quit");
    auto run = RunHeadless(dir.path(), script, {"--seconds", "8", "--clock", kClock});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;

    const auto one = nlohmann::json::parse(ReadFile(dir / "one.json"), nullptr, false);
    EXPECT_EQ(one["mode"], "ViewMenu");
    EXPECT_EQ(one["purse"], 104) << "a piece of the third set sells for 4";
    EXPECT_EQ(one["prizes"][2], nlohmann::json({1, 0, 0, 0}));
    EXPECT_TRUE(Active(one, "SellButton")) << "one copy is left to sell";
    const auto two = nlohmann::json::parse(ReadFile(dir / "two.json"), nullptr, false);
    EXPECT_EQ(two["purse"], 108);
    EXPECT_EQ(two["prizes"][2], nlohmann::json({0, 0, 0, 0}));
    EXPECT_FALSE(Active(two, "SellButton")) << "nothing is left to sell";
    EXPECT_TRUE(Active(two, "Highlight3_1")) << "the sold-out piece stays selected";

    // The third press found no button to press; the last set's piece sells for 6.
    EXPECT_EQ(run.dump["purse"], 114);
    EXPECT_EQ(run.dump["prizes"][2], nlohmann::json({0, 0, 0, 0}));
    EXPECT_EQ(run.dump["prizes"][9], nlohmann::json({0, 0, 0, 0}));
    EXPECT_EQ(run.dump["mode"], "Playing");

    auto next = RunHeadless(dir.path(), "", {"--seconds", "1.1", "--clock", kClock});
    ASSERT_EQ(next.result.exitCode, 0) << next.result.err;
    EXPECT_EQ(next.dump["purse"], 114);
    EXPECT_EQ(next.dump["level"], 3);
    EXPECT_EQ(next.dump["score"], "250/309");
    EXPECT_EQ(next.dump["prizes"][2], nlohmann::json({0, 0, 0, 0}));
    EXPECT_EQ(next.dump["prizes"][9], nlohmann::json({0, 0, 0, 0}));
}

}  // namespace
}  // namespace bt::test
