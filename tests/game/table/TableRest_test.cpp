// A table left alone comes to rest coin by coin while the plate keeps moving (what makes a long
// headless run cheap); a rested heap is still pushed along by the coins dropped onto it, and
// rests again afterwards.
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "game/scene/TableLayout.h"
#include "game/table/CoinBase.h"
#include "game/table/GameManager.h"
#include "tests/game/support/TableFixture.h"

namespace bt::test {
namespace {

// Coins on the bed (well below the plate's top, where coins ride along) that are neither asleep
// nor resting.
size_t OnTheBedAndAwake(TableFixture& t) {
    size_t n = 0;
    for (auto* c : t.gm().Coins())
        if (Rigidbody* b = c->Body();
            b && !b->IsSleeping() && c->transform().Position().y < game::layout::kPlateHeight - 0.5f)
            ++n;
    return n;
}

TEST(TableRest, ALeftAloneHeapRestsAndDroppedCoinsStillPushItOver) {
    TableFixture t;
    t.RunFor(15);
    const size_t coins = t.gm().Coins().size();
    ASSERT_GT(coins, 20u);
    EXPECT_LE(OnTheBedAndAwake(t), 3u) << "only coins the plate pushes right now";
    EXPECT_GE(t.app().physics().Stats().restingBodies, coins * 7 / 10);

    const int won = t.gm().counts.won;
    std::vector<glm::vec3> before;
    for (auto* c : t.gm().Coins()) before.push_back(c->transform().Position());
    const glm::vec2 p = t.TapZonePoint();
    for (int i = 0; i < 20; ++i) {
        t.Tap(p.x, p.y);
        t.RunFor(0.5);
    }
    size_t moved = 0;
    for (size_t i = 0; i < before.size() && i < t.gm().Coins().size(); ++i)
        moved += glm::distance(before[i], t.gm().Coins()[i]->transform().Position()) > 0.2f;
    EXPECT_GT(moved, before.size() / 4) << "the dropped coins push the rested ones along";
    // Coins riding the plate's top keep dropping onto the grown heap and stir it for a while, so
    // its rest is judged over a stretch of the plate's cycles, not at one moment.
    t.RunFor(10);
    int quietFrames = 0;
    const int frames = 10 * 60;
    for (int i = 0; i < frames; ++i) {
        t.Frame();
        quietFrames += OnTheBedAndAwake(t) <= 3;
    }
    EXPECT_GT(t.gm().counts.won, won) << "and over the front";
    EXPECT_GE(quietFrames, frames / 4) << "then the grown heap rests again, and stays so between stirs";
    EXPECT_EQ(t.gm().counts.lost, 0);
}

}  // namespace
}  // namespace bt::test
