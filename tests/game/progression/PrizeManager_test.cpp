// Prize pieces on the real table: a failed draw still uses up the interval between drops, a
// count of four pieces held in all (or eight...) schedules the wheel's hook and a fifth copy of a
// piece does not, and a piece won while the collect view shows another is counted but not shown.
#include "game/progression/PrizeManager.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/gui/Image.h"
#include "game/menus/PrizeCollectView.h"
#include "game/table/CoinBase.h"
#include "game/table/GameManager.h"
#include "tests/game/support/TableFixture.h"

namespace bt::test {
namespace {

using game::PrizeManager;

class PrizePieces : public ::testing::Test {
protected:
    void SetUp() override {
        t.ClearTable();  // the fresh table's own prize would be won behind the test's back
        PrizeManager::GetPrizeCollection() = game::PrizeRootTypeList{};
    }
    void TearDown() override { PrizeManager::GetPrizeCollection() = game::PrizeRootTypeList{}; }

    PrizeManager& Manager() { return *PrizeManager::instance; }
    int PiecesOnTable() { return Manager().PrizeCount(); }
    // A piece of a 1-based set and piece pushed over the front edge.
    void Win(int set, int piece) {
        Manager().GenerateTypePrize(set, piece, {0, 20, 30}, glm::quat(1, 0, 0, 0));
        game::CoinBase* coin = t.gm().Coins().back();
        t.gm().RemoveCoin(coin);
        Manager().AddPrizeToList(coin);
        t.app().scene().Destroy(coin->gameObject());
        t.Frame();
    }
    bool HookScheduled() { return t.app().scene().IsInvoking(Manager(), "ViewWeel"); }

    TableFixture t;
};

TEST_F(PrizePieces, AFailedDrawStillUsesUpTheInterval) {
    const float interval = t.gm().settings.GenerateTimeInteral;
    Manager().lastTimeGenerate = t.Time() - interval - 1.0;
    t.gm().randomizer.BorderCreatePrize = 1.0f;  // no draw in [0, 1] exceeds it
    Manager().GenerateRandomPrize();
    EXPECT_EQ(PiecesOnTable(), 0);
    EXPECT_DOUBLE_EQ(Manager().lastTimeGenerate, t.Time()) << "the failed draw took the interval";

    t.gm().randomizer.BorderCreatePrize = -1.0f;  // every draw exceeds it
    t.RunFor(interval * 0.5);
    Manager().GenerateRandomPrize();
    EXPECT_EQ(PiecesOnTable(), 0) << "still within the interval of the failed draw";
    t.RunFor(interval * 0.5 + 0.5);
    Manager().GenerateRandomPrize();
    EXPECT_EQ(PiecesOnTable(), 1);
}

TEST_F(PrizePieces, EveryFourthPieceHeldSchedulesTheHookAndAFifthCopyDoesNot) {
    for (int piece = 1; piece <= 3; ++piece) {
        Win(1, piece);
        EXPECT_FALSE(HookScheduled()) << piece << " pieces held";
    }
    Win(2, 4);
    EXPECT_TRUE(HookScheduled()) << "four pieces held in all, of any sets";
    t.RunFor(1.6);
    EXPECT_FALSE(HookScheduled()) << "it runs once, 1.5 s later";

    auto& list = PrizeManager::GetPrizeCollection();
    list.SubTypeList[6] = {3, 0, 0, 0};  // 7 held: the next copy makes 8, the one after stays 4
    Win(7, 1);
    EXPECT_TRUE(HookScheduled());
    t.RunFor(1.6);
    Win(7, 1);
    EXPECT_EQ(list.SubTypeList[6].SubType1List, 4) << "a piece is never counted past four";
    EXPECT_EQ(Manager().GetListPrizeCount(), 8);
    EXPECT_FALSE(HookScheduled()) << "an uncounted copy schedules nothing";
}

TEST_F(PrizePieces, APieceWonWhileTheViewShowsAnotherIsCountedButNotShown) {
    game::PrizeCollectView& view = *Manager().CollectView.Get();
    Win(3, 2);
    ASSERT_TRUE(view.gameObject().ActiveSelf());
    EXPECT_EQ(view.TargerTexture->picture, "prize_set_3");
    Win(8, 4);
    EXPECT_EQ(view.TargerTexture->picture, "prize_set_3") << "the pop-up keeps the first piece";
    EXPECT_EQ(PrizeManager::GetPrizeCollection().CountOf(7, 3), 1) << "the second is still counted";
    EXPECT_EQ(PrizeManager::GetPrizeCollection().CountOf(2, 1), 1);
}

}  // namespace
}  // namespace bt::test
