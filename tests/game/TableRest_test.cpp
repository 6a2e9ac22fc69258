// A table left alone comes to rest coin by coin while the plate keeps moving (what makes a long
// headless run cheap), and a rested heap is still pushed along by the coins dropped onto it.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "game/table/GameManager.h"
#include "tests/game/support/TableFixture.h"

namespace bt::test {
namespace {

TEST(TableRest, ALeftAloneHeapRestsAndDroppedCoinsStillPushItOver) {
    TableFixture t;
    t.RunFor(15);
    const PhysicsStats rested = t.app().physics().Stats();
    const size_t coins = t.gm().Coins().size();
    ASSERT_GT(coins, 20u);
    EXPECT_LE(rested.awakeBodies, 4u) << "only coins riding the plate stay awake";
    EXPECT_GE(rested.restingBodies, coins * 8 / 10);

    const int won = t.gm().counts.won;
    const glm::vec2 p = t.TapZonePoint();
    for (int i = 0; i < 30; ++i) {
        t.Tap(p.x, p.y);
        t.RunFor(0.5);
    }
    t.RunFor(15);
    EXPECT_GT(t.gm().counts.won, won + 5) << "the rested heap moves when pushed";
    EXPECT_EQ(t.gm().counts.lost, 0);
}

}  // namespace
}  // namespace bt::test
