/*
 * Drops a thin coin one unit above a box bed, steps the world for 240 ticks of 1/60 s (four
 * seconds), and checks that it has come to rest and fallen asleep.
 */
#include <gtest/gtest.h>
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestSupport.h"
namespace bt { namespace {
TEST(PhysicsSmoke, CoinFalls) {
    test::BareScene s;
    PhysicsWorld world(s.scene);
    s.scene.SetPhysics(&world);
    auto& bed = s.scene.CreateObject("bed");
    // Centre -1 plus half the height of 2 puts the bed's top at y = 0.
    bed.transform().localPosition = {0, -1, 0};
    bed.AddComponentWith<BoxCollider>([](BoxCollider& c) { c.size = {10, 2, 10}; });
    auto& coin = s.scene.CreateObject("coin");
    coin.transform().localPosition = {0, 1, 0};
    coin.AddComponentWith<CylinderCollider>([](CylinderCollider& c) { c.radius = 0.75f; c.height = 0.15f; });
    auto& rb = coin.AddComponent<Rigidbody>();
    for (int i = 0; i < 240; ++i) { world.Step(1.0 / 60); s.Frame(); }
    // Half of the 0.15 height; a coin standing on its rim would sit near 0.75 and fail.
    EXPECT_NEAR(coin.transform().Position().y, 0.075f, 0.01f);
    EXPECT_TRUE(rb.IsSleeping());
}
}}
