// Purse, score and levels: the labels are the only store, so every case reads them back.
#include <gtest/gtest.h>

#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "game/progression/ScoreManager.h"
#include "support/TestSupport.h"
#include "tests/game/support/TableFixture.h"

namespace bt::test {
namespace {

using game::ScoreData;
using game::ScoreManager;

TEST(LevelWidth, LevelEndsFollowTheWidthFormula) {
    // Running totals of the widths, which start at 100 and grow by 3 a level: 100, then 100 + 103
    // = 203, then 203 + 106 = 309.
    const int ends[] = {100, 203, 309, 418, 530, 645, 763, 884, 1008, 1135};
    int end = 0;
    for (int level = 1; level <= 10; ++level) {
        end += ScoreManager::LevelWidth(level);
        EXPECT_EQ(end, ends[level - 1]) << "level " << level;
    }
    // Levels below 1 get the width of level 1, so a bad level never gives a zero or negative
    // width.
    EXPECT_EQ(ScoreManager::LevelWidth(0), 100);
    EXPECT_EQ(ScoreManager::LevelWidth(-5), 100);
}

struct ScoreCase {
    const char* level;
    const char* score;
    int add;
    const char* wantLevel;
    const char* wantScore;
    // The share of the current level only, not of the whole score: at 110/203 level 2 began at 100
    // and is 103 wide, so the bar stands at 10 / 103.
    float wantFill;
};

class ScoreUp : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreUp, LabelsAndBarAfterScoring) {
    const ScoreCase c = GetParam();
    TableFixture t;
    ScoreManager& s = t.score();
    s.SetScoreLoadData(ScoreData{c.level, "30", c.score});
    s.SetScoreCoinsUp(c.add);
    EXPECT_EQ(s.Level->text, c.wantLevel);
    EXPECT_EQ(s.Score->text, c.wantScore);
    EXPECT_NEAR(s.ScoreTexture->FillAmount(), c.wantFill, 1e-5);
}

// Reaching the end exactly already levels up: 99 + 1 = 100 gives level 2 with an empty bar.
INSTANTIATE_TEST_SUITE_P(Table, ScoreUp,
                         ::testing::Values(ScoreCase{"1", "99/100", 1, "2", "100/203", 0.0f},
                                           ScoreCase{"1", "95/100", 15, "2", "110/203", 10.0f / 103.0f},
                                           ScoreCase{"1", "10/100", 5, "1", "15/100", 0.15f},
                                           ScoreCase{"3", "300/309", 20, "4", "320/418", 11.0f / 109.0f}),
                         [](const ::testing::TestParamInfo<ScoreCase>& i) {
                             return CaseName(std::string("level ") + i.param.level + " score " + i.param.score +
                                             " plus " + std::to_string(i.param.add));
                         });

TEST(ScoreUp, LevelUpPlaysItsCueAndBigCoinsAreLogged) {
    TableFixture t;
    ScoreManager& s = t.score();
    s.SetScoreLoadData(ScoreData{"1", "30", "90/100"});
    s.SetScoreCoinsUp(3);
    EXPECT_EQ(t.Logged("&&&&&& COINS : <90> {93}"), 0) << "three points or fewer are not logged";
    // 93 + 15 = 108 passes the end at 100, so this one call must give both the log line and the
    // level-up sound.
    s.SetScoreCoinsUp(15);
    EXPECT_EQ(t.Logged("&&&&&& COINS : <93> {108}"), 1);
    EXPECT_EQ(t.app().audio().PlayedCount("Sound_Levelup"), 1);
}

TEST(ScoreLoad, ScoreWithoutLevelEndIsRepaired) {
    TableFixture t;
    ScoreManager& s = t.score();
    // The missing end is built from this value plus the level's width: 0 + 109 for level 4, hence
    // 57/109 and not the 418 of a game played through.
    s.currentLevelMaxCoins = 0;  // a fresh scene
    s.SetScoreLoadData(ScoreData{"4", "12", "57"});
    EXPECT_EQ(s.Score->text, "57/109");
    EXPECT_EQ(s.GetLevelMaxCoinsCount(), 109);
    EXPECT_EQ(s.GetCoinsCount(), 12);
}

TEST(Purse, NegativeAmountsAreNotClamped) {
    TableFixture t;
    t.SetPurse(20);
    t.score().SetPartyCoinsCount(-20);
    EXPECT_EQ(t.Purse(), 0);
    // Adds a single coin, where SetPartyCoinsCount adds the amount it is given.
    t.score().SetCoinsCount();
    EXPECT_EQ(t.Purse(), 1);
}

TEST(BasicLevelGrant, AtMostFourPerLevelAndNoneFromLevelFour) {
    TableFixture t;
    ScoreManager& s = t.score();
    s.SetScoreLoadData(ScoreData{"1", "30", "0/100"});
    int granted = 0;
    // Far more calls than the limit, so the total shows the cap and not how often a single call
    // grants.
    for (int i = 0; i < 300; ++i) granted += s.isBasicLevel() ? 1 : 0;
    EXPECT_EQ(granted, 4);
    // 0 + 100 reaches the end of level 1 exactly, which is enough to level up.
    s.SetScoreCoinsUp(100);  // level 2 resets the count
    granted = 0;
    for (int i = 0; i < 300; ++i) granted += s.isBasicLevel() ? 1 : 0;
    EXPECT_EQ(granted, 4);
    s.SetScoreLoadData(ScoreData{"4", "30", "320/418"});
    for (int i = 0; i < 300; ++i) ASSERT_FALSE(s.isBasicLevel());
}

}  // namespace
}  // namespace bt::test
