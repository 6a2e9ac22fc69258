// The fresh layout, random bonuses, what collected coins do, the bell and the table shake, and
// prize pieces. Collection goes through the real collision path of the collector trigger.
#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/gui/Image.h"
#include "game/progression/PrizeManager.h"
#include "game/progression/ScoreManager.h"
#include "game/table/Bell.h"
#include "game/table/CoinBase.h"
#include "game/table/CoinManager.h"
#include "game/table/GameManager.h"
#include "support/TestSupport.h"
#include "tests/game/support/TableFixture.h"

namespace bt::test {
namespace {

using game::CoinBase;
using game::CoinType;

// Counts the coins by kind. A kind with no coins has no entry: reading it with [] gives 0, but
// at() throws.
std::map<CoinType, int> Kinds(TableFixture& t) {
    std::map<CoinType, int> kinds;
    for (CoinBase* c : t.gm().Coins()) kinds[c->cointType]++;
    return kinds;
}

game::CoinManager& Coins(TableFixture& t) { return *t.app().scene().FindObjectOfType<game::CoinManager>(); }

// Puts one coin of a kind on the table and sends it into the collector.
void Collect(TableFixture& t, CoinBase& coin) {
    // Hands the scene a collision directly, so the coin is collected at once, without waiting for
    // physics to carry it there. The ASSERT leaves only this helper, not the test that called it.
    GameObject* collector = t.app().scene().Find("Receivecoin_Bet");
    ASSERT_NE(collector, nullptr);
    t.app().scene().DeliverCollision(coin.gameObject(), Collision{collector->Ref(), coin.transform().Position()});
}

// Returns the new coin whichever way it was made. CreateCoin's own result still has to be put on
// the manager's list here. For a prize piece it returns null, and the piece is found as the one
// coin that was not listed before.
CoinBase& MakeCoin(TableFixture& t, CoinType type, int set = 0, int piece = 0) {
    // A copy, since it is compared with the list as it stands after the coin is made.
    const auto before = t.gm().Coins();
    CoinBase* c = Coins(t).CreateCoin(static_cast<int>(type), set, piece, {0, 3, 0}, glm::quat(1, 0, 0, 0));
    if (c) {
        t.gm().AddCon(c);
        return *c;
    }
    // Prize pieces come through the prize manager, which lists them itself.
    for (CoinBase* n : t.gm().Coins())
        if (std::find(before.begin(), before.end(), n) == before.end()) return *n;
    // Reached when nothing new was listed, for example when a prize piece was refused.
    throw std::runtime_error("coin not made");
}

// 36 plain coins, one prize and one shower make the 38. The bonus count of 1 is the shower alone:
// a prize piece is not a bonus coin.
TEST(FreshTable, ThirtySixPlainCoinsAPrizeAndAShower) {
    TableFixture t;
    EXPECT_EQ(t.gm().Coins().size(), 38u);
    auto kinds = Kinds(t);
    EXPECT_EQ(kinds[CoinType::Normal], 36);
    EXPECT_EQ(kinds[CoinType::CoinPrize], 1);
    EXPECT_EQ(kinds[CoinType::CoinShower], 1);
    EXPECT_EQ(t.gm().GetBonusCount(), 1);
    for (CoinBase* c : t.gm().Coins())
        if (c->cointType == CoinType::CoinPrize) {
            EXPECT_EQ(c->prizeType, game::PrizeType::Prize3);
            EXPECT_EQ(c->prizeSubType, game::PrizeSubType::PrizeSub_3);
        }
    EXPECT_EQ(t.gm().counts.created, 38);
}

// At the limit of 55, 200 draws must replace nothing, and the one bonus is still the shower from
// the layout.
TEST(RandomBonus, LimitsOfTheTable) {
    TableFixture t;
    t.gm().settings.MaxCoinCount = 55;  // the default; the scene raises it for its bigger heap
    // Fill the table to 55 coins: no random bonus replaces anything any more.
    while (t.gm().GetCoins() < 55) MakeCoin(t, CoinType::Normal);
    for (int i = 0; i < 200; ++i) Coins(t).GenerateRandomBonus();
    EXPECT_EQ(t.gm().counts.replaced, 0);
    EXPECT_EQ(t.gm().GetBonusCount(), 1);
}

// 50 coins under a limit of 55 is crowded but not full: bonuses may still replace coins, but never
// with a gift or a giant.
TEST(RandomBonus, NoGiftOrGiantOnACrowdedTable) {
    TableFixture t;
    t.gm().settings.MaxCoinCount = 55;
    while (t.gm().GetCoins() < 50) MakeCoin(t, CoinType::Normal);
    // Stops early at five bonus coins, the number at which draws end; 400 only bounds the loop.
    for (int i = 0; i < 400 && t.gm().GetBonusCount() < 5; ++i) Coins(t).GenerateRandomBonus();
    auto kinds = Kinds(t);
    EXPECT_EQ(kinds[CoinType::CoinGift], 0);
    EXPECT_EQ(kinds[CoinType::BonusCoinGiant], 0);
    EXPECT_GT(t.gm().counts.replaced, 0) << "some bonuses should have been made";
    // Five bonus coins stop the draws.
    while (t.gm().GetBonusCount() < 5) MakeCoin(t, CoinType::CoinWall);
    // Taken once there are five bonus coins, so the 200 draws that follow test that limit alone.
    const int replaced = t.gm().counts.replaced;
    for (int i = 0; i < 200; ++i) Coins(t).GenerateRandomBonus();
    EXPECT_EQ(t.gm().counts.replaced, replaced);
}

TEST(Collect, CoinShowerAddsSixCoinsScoreAndPurse) {
    TableFixture t;
    CoinBase& shower = MakeCoin(t, CoinType::CoinShower);
    // Counted with the shower already on the table, hence the minus one below when it leaves and
    // its six coins arrive.
    const int coins = t.gm().GetCoins();
    const int purse = t.Purse();
    Collect(t, shower);
    t.Frame();
    EXPECT_EQ(t.gm().GetCoins(), coins - 1 + 6);
    EXPECT_EQ(t.Purse(), purse + 6);
    EXPECT_EQ(t.score().Score->text, "6/100");
    EXPECT_EQ(t.gm().counts.won, 1);
}

TEST(Collect, GiftAddsOneOfEachBigBonus) {
    TableFixture t;
    CoinBase& gift = MakeCoin(t, CoinType::CoinGift);
    const auto before = Kinds(t);
    const int purse = t.Purse();
    Collect(t, gift);
    t.Frame();
    auto after = Kinds(t);
    // A fresh table has no wall coin, and at() would throw on a missing kind, so the count is
    // asked first. A shower is in the layout, so the next line can use at() directly.
    EXPECT_EQ(after[CoinType::CoinWall], before.count(CoinType::CoinWall) ? before.at(CoinType::CoinWall) + 1 : 1);
    EXPECT_EQ(after[CoinType::CoinShower], before.at(CoinType::CoinShower) + 1);
    EXPECT_EQ(after[CoinType::CoinGift], 1) << "the collected gift left, a new one came";
    EXPECT_EQ(after[CoinType::BonusCoinGiant], 1);
    EXPECT_EQ(t.Purse(), purse + 4);
    EXPECT_EQ(t.score().Score->text, "4/100");
}

// Three collisions arrive with no frame between them: the collector twice, then a side trough.
// Only the first may count, so the purse rises by 1, one coin is won and none is lost.
TEST(Collect, OneFateEvenWhenTwoCollectorsTouchAtOnce) {
    TableFixture t;
    CoinBase& coin = MakeCoin(t, CoinType::Normal);
    const int purse = t.Purse();
    Collect(t, coin);
    Collect(t, coin);
    GameObject* trough = t.app().scene().Find("ReceiveFailedcoin_Bet_Left");
    t.app().scene().DeliverCollision(coin.gameObject(), Collision{trough->Ref(), {}});
    t.Frame();
    EXPECT_EQ(t.Purse(), purse + 1);
    EXPECT_EQ(t.gm().counts.won, 1);
    EXPECT_EQ(t.gm().counts.lost, 0);
}

// The two numbers given to MakeCoin are also the piece's place in the collection, so piece 2 of
// set 4 is the one whose count goes from 0 to 1.
TEST(Collect, PrizePieceChangesNeitherScoreNorPurse) {
    TableFixture t;
    CoinBase& piece = MakeCoin(t, CoinType::CoinPrize, 4, 2);
    const int purse = t.Purse();
    Collect(t, piece);
    t.Frame();
    EXPECT_EQ(t.Purse(), purse);
    EXPECT_EQ(t.score().Score->text, "0/100");
    EXPECT_EQ(game::PrizeManager::GetPrizeCollection().SubTypeList[4].Count(2)[0], 1);
}

// The charge before the press, whether the press shakes the table, and the charge left after it.
struct BellCase {
    float charge;
    bool shakes;
    float after;
};

class BellPress : public ::testing::TestWithParam<BellCase> {};

TEST_P(BellPress, SpendsAThirdOfAChargeToShake) {
    const BellCase c = GetParam();
    TableFixture t;
    game::Bell& bell = *t.gm().BellObject.Get();
    bell.Indicator->SetFillAmount(c.charge);
    bell.SetPress();
    EXPECT_EQ(t.gm().vibroIsEnable, c.shakes);
    EXPECT_NEAR(bell.Charge(), c.after, 1e-5);
    EXPECT_EQ(t.app().audio().PlayedCount("Sound_Shake"), c.shakes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, BellPress,
                         ::testing::Values(BellCase{0.32f, false, 0.32f}, BellCase{0.33f, true, 0.0f},
                                           BellCase{1.0f, true, 0.67f}),
                         [](const ::testing::TestParamInfo<BellCase>& i) {
                             // Rounded, not cut off, so a product just under a whole number still
                             // gives the right name, such as charged_33_percent.
                             return "charged_" + std::to_string(std::lround(i.param.charge * 100)) + "_percent";
                         });

// The bell's pulse: the scales it takes over a stretch of frames.
std::set<float> BellScales(TableFixture& t, const game::Bell& bell, double seconds) {
    // Holds each exact scale once. A pulse that jumps between two sizes leaves two entries however
    // long it runs, while a smooth one would leave many.
    std::set<float> scales;
    const double end = t.Time() + seconds;
    while (t.Time() < end) {
        t.Frame();
        scales.insert(bell.transform().localScale.x);
    }
    return scales;
}

// A menu that hides the bell's panel while the bell pulses stops the pulse, maybe on its shrunk
// step; shown again with the charge unspent, the bell pulses again and comes back to its size.
TEST(Bell, PulsesAgainWhenShownAgainAfterBeingHiddenWhileReady) {
    TableFixture t;
    game::Bell& bell = *t.gm().BellObject.Get();
    // The parent is hidden, as a menu would do it, so the bell itself is never switched off
    // directly.
    GameObject& panel = bell.transform().Parent()->gameObject();
    bell.Indicator->SetFillAmount(1.0f);
    ASSERT_EQ(BellScales(t, bell, 1.0).size(), 2u) << "a ready bell pulses";
    // Hide it on the shrunk step.
    for (int i = 0; i < 60 && bell.transform().localScale.x == bell.OriginalSize.x; ++i) t.Frame();
    // Makes sure the loop above ended on the shrunk step and did not just run out of its 60
    // frames.
    ASSERT_LT(bell.transform().localScale.x, bell.OriginalSize.x);
    panel.SetActive(false);
    t.RunFor(1.0);
    panel.SetActive(true);
    const std::set<float> scales = BellScales(t, bell, 1.0);
    EXPECT_EQ(scales.size(), 2u) << "the pulse goes on";
    // Two scales alone would not be enough: a bell that took its shrunk size for its normal one
    // would also pulse between two sizes, but never reach this one.
    EXPECT_TRUE(scales.count(bell.OriginalSize.x)) << "and the bell is back to its size on the pulse's other step";
    EXPECT_NEAR(bell.Charge(), 1.0f, 1e-6f) << "hiding spends nothing";
}

// The pose is compared exactly, not nearly, because small leftovers would add up over many shakes
// and move the table. The shake must be on after one frame and over after 41, about 0.7 s.
TEST(Shake, TableReturnsExactlyToItsPose) {
    TableFixture t;
    GameObject& bet = *t.gm().Bet.Get();
    const glm::vec3 position = bet.transform().Position();
    const glm::quat rotation = bet.transform().Rotation();
    game::Bell& bell = *t.gm().BellObject.Get();
    bell.Indicator->SetFillAmount(1.0f);
    bell.SetPress();
    t.Frame();
    EXPECT_TRUE(t.gm().vibroIsEnable);
    EXPECT_TRUE(t.gm().pausePlate) << "the plate holds still while the table shakes";
    t.Frames(40);
    EXPECT_FALSE(t.gm().vibroIsEnable);
    EXPECT_FALSE(t.gm().pausePlate);
    EXPECT_EQ(bet.transform().Position(), position);
    EXPECT_EQ(bet.transform().Rotation(), rotation);
}

TEST(Prizes, DrawsReachEveryPiece) {
    TableFixture t;
    auto& prizes = *t.app().scene().FindObjectOfType<game::PrizeManager>();
    std::set<std::pair<int, int>> seen;
    // Ends as soon as all 40 pairs of set and piece have turned up; 3000 draws are the upper
    // bound.
    for (int i = 0; i < 3000 && seen.size() < 40; ++i) {
        prizes.lastTimeGenerate = -1e9;  // no waiting between draws
        prizes.GenerateRandomPrize();
        // Take the pieces off again so the table's limit never stops the draws.
        for (CoinBase* c : t.gm().Coins())
            if (c->cointType == CoinType::CoinPrize) {
                seen.insert({static_cast<int>(c->prizeType), static_cast<int>(c->prizeSubType)});
                // Unlisted first and destroyed after, as the manager's list must not keep a coin
                // that is gone.
                t.gm().RemoveCoin(c);
                t.app().scene().Destroy(c->gameObject());
            }
        t.Frame();
    }
    EXPECT_EQ(seen.size(), 40u);
}

// The last draw is set far in the past, so waiting time cannot be what stops the draws; only the
// full table can. The time must also stay as it was, so a refused draw does not start a new wait.
TEST(Prizes, NothingNewWithTheTableFull) {
    TableFixture t;
    auto& prizes = *t.app().scene().FindObjectOfType<game::PrizeManager>();
    while (prizes.PrizeCount() < t.gm().settings.MaxPrizeCount) MakeCoin(t, CoinType::CoinPrize, 1, 1);
    prizes.lastTimeGenerate = -1e9;
    const double last = prizes.lastTimeGenerate;
    const size_t coins = t.gm().Coins().size();
    for (int i = 0; i < 50; ++i) prizes.GenerateRandomPrize();
    EXPECT_EQ(t.gm().Coins().size(), coins);
    EXPECT_EQ(prizes.lastTimeGenerate, last);
}

// Five pieces of one kind are collected but only four are kept. Selling one leaves 3 and pays 4
// coins, while selling a piece that is not owned leaves its count at 0 and pays nothing.
TEST(Prizes, CountCapsAtFourAndSellingPaysThePrice) {
    TableFixture t;
    auto& prizes = *t.app().scene().FindObjectOfType<game::PrizeManager>();
    for (int i = 0; i < 5; ++i) {
        CoinBase& piece = MakeCoin(t, CoinType::CoinPrize, 2, 0);
        Collect(t, piece);
        t.Frame();
    }
    // A reference to the live collection, so the counts read after a sale are the new ones.
    auto& list = game::PrizeManager::GetPrizeCollection();
    ASSERT_NE(list.SubTypeList[2].Count(0), nullptr);
    EXPECT_EQ(list.SubTypeList[2].Count(0)[0], 4);
    const int purse = t.Purse();
    prizes.SellPrize(2, 0);
    EXPECT_EQ(list.SubTypeList[2].Count(0)[0], 3);
    EXPECT_EQ(t.Purse(), purse + 4) << "a Prize3 piece sells for 4 coins";
    prizes.SellPrize(7, 3);
    EXPECT_EQ(list.SubTypeList[7].Count(3)[0], 0);
    EXPECT_EQ(t.Purse(), purse + 4);
}

}  // namespace
}  // namespace bt::test

namespace bt::test {
namespace {

// Each of 12 bursts collects three coins, which the collision count shows at once, then runs 3.2 s
// to get past the end of the announcement, where the bonus is drawn.
TEST(Announcements, BurstsOfWinsDrawRandomBonuses) {
    TableFixture t;
    auto& prizes = *t.app().scene().FindObjectOfType<game::PrizeManager>();
    int draws = 0;
    for (int burst = 0; burst < 12; ++burst) {
        // Clears the wait between prizes, so a burst that draws a prize is not refused for coming
        // too soon.
        prizes.lastTimeGenerate = -1e9;
        const int replaced = t.gm().counts.replaced;
        const size_t pieces = prizes.PrizeCount();
        for (int i = 0; i < 3; ++i) Collect(t, MakeCoin(t, CoinType::Normal));
        EXPECT_EQ(t.gm().CollisionCount, 3);
        t.RunFor(3.2);
        EXPECT_EQ(t.gm().CollisionCount, 0) << "the announcement's end resets the count";
        // A bonus shows as a replaced coin and a prize as one more piece on the table, so both are
        // compared with their values from before the burst.
        if (t.gm().counts.replaced > replaced || static_cast<size_t>(prizes.PrizeCount()) > pieces) ++draws;
    }
    EXPECT_GE(draws, 4) << "most bursts end in a bonus or a prize";
}

}  // namespace
}  // namespace bt::test

namespace bt::test {
namespace {

// Shakes started over a stretch of frames: each rise of the shake flag is one.
int ShakesOver(TableFixture& t, double seconds) {
    // Counts changes from off to on, so a shake lasting many frames is one, and one already
    // running at the start is not counted.
    int shakes = 0;
    bool was = t.gm().vibroIsEnable;
    const double end = t.Time() + seconds;
    while (t.Time() < end) {
        t.Frame();
        if (t.gm().vibroIsEnable && !was) ++shakes;
        was = t.gm().vibroIsEnable;
    }
    return shakes;
}

// A won giant bonus drops a giant coin onto the plate's top; its first landing shakes the table,
// its bounces and the coins that land on it afterwards do not. One that came back from a saved
// table has landed already.
TEST(GiantCoin, AWonGiantBonusBringsOneThatShakesTheTableOnceWhenItLands) {
    TableFixture t;
    CoinBase& bonus = MakeCoin(t, CoinType::BonusCoinGiant);
    // Taken with the bonus coin already made. One coin goes and one comes, so the size must be the
    // same afterwards.
    const size_t before = t.gm().Coins().size();
    Collect(t, bonus);
    CoinBase* giant = nullptr;
    for (CoinBase* c : t.gm().Coins())
        if (c->cointType == CoinType::GiantCoin) giant = c;
    // Looked for before any frame runs: the giant must be listed as soon as the bonus is
    // collected.
    ASSERT_NE(giant, nullptr);
    EXPECT_EQ(t.gm().Coins().size(), before);  // the bonus coin went, the giant came
    EXPECT_EQ(giant->prizeType, game::PrizeType::Prize2);
    EXPECT_EQ(giant->prizeSubType, game::PrizeSubType::PrizeSub_1);
    // Three seconds, or 180 frames, cover the fall, the landing and the bounces, which together
    // must start a single shake.
    EXPECT_EQ(ShakesOver(t, 3.0), 1);
    EXPECT_TRUE(giant->collisionProcessed);
    // Coins rained onto it touch it again: no further shake.
    Collect(t, MakeCoin(t, CoinType::CoinShower));
    EXPECT_EQ(ShakesOver(t, 3.0), 0);

    CoinBase* restored = Coins(t).CreateCoin(static_cast<int>(CoinType::GiantCoin), 1, 0, {3, 6, 12},
                                             glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    ASSERT_NE(restored, nullptr);
    // Marked as landed before it is listed and before any frame runs, so its fall from height 6
    // finds the mark in place and starts no shake.
    restored->EnableGiantProcessed(true);
    t.gm().AddCon(restored);
    EXPECT_EQ(ShakesOver(t, 3.0), 0);
}

}  // namespace
}  // namespace bt::test
