// Collision starts from manifold diffs on hand-made bodies: a pair starts once when it comes
// within the touch distance, stays touching while its manifold has points, starts again only after
// it parted; still pairs keep what they had; pairs whose body left are forgotten.
#include "engine/physics/ContactTracker.h"

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestSupport.h"

namespace bt::physics {
namespace {

constexpr float kRadius = 0.75f;
constexpr float kThickness = 0.15f;
const float kTouch = PhysicsSettings{}.touchDistance;

// A static floor (top at y = 0) and a coin lying flat above it, as bodies with objects.
struct TwoBodies {
    test::BareScene s;  // only for objects: its own physics world stays empty
    BulletWorld bullet{{0, -30, 0}, 10, 100, 256};
    btBoxShape floorShape{btVector3(5, 1, 5)};
    btCylinderShapeZ coinShape{btVector3(kRadius, kRadius, kThickness * 0.5f)};
    Body floor, coin;
    std::vector<Body*> order{&floor, &coin};
    ContactTracker tracker;

    TwoBodies() {
        Enter(floor, s.scene.CreateObject("floor"), floorShape, {0, -1, 0}, 0);
        Enter(coin, s.scene.CreateObject("coin"), coinShape, {0, kThickness * 0.5f, 0}, 1);
    }
    ~TwoBodies() {
        for (Body* b : order) bullet.world->removeRigidBody(b->rb.get());
    }
    void Enter(Body& b, GameObject& o, btCollisionShape& shape, glm::vec3 p, btScalar mass) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform =
            ToBt(Pose{p, mass > 0 ? glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)) : glm::quat(1, 0, 0, 0)});
        b.rb = std::make_unique<btRigidBody>(info);
        b.rb->setUserPointer(&b);
        b.object = &o;
        b.key = o.Serial() << 16;
        b.dynamic = mass > 0;
        b.inWorld = true;
        bullet.world->addRigidBody(b.rb.get());
    }
    // The coin's height above the floor, then a collision pass as a tick's step ends with.
    std::vector<StartEvent> At(float gap) {
        btTransform t = coin.rb->getWorldTransform();
        t.getOrigin().setY(kThickness * 0.5f + gap);
        coin.rb->setWorldTransform(t);
        coin.rb->activate(true);
        return Pass();
    }
    std::vector<StartEvent> Pass() {
        bullet.world->performDiscreteCollisionDetection();
        for (Body* b : order) b->stirred = false;
        return tracker.FindStarts(*bullet.dispatcher, order, kTouch);
    }
};

TEST(ContactTracker, APairStartsOnceWithinTheTouchDistanceAndAgainOnlyAfterParting) {
    TwoBodies t;
    EXPECT_TRUE(t.At(3 * kTouch).empty()) << "near but not touching";
    EXPECT_TRUE(t.tracker.Touching().empty());
    const auto starts = t.At(0);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].a.Get(), t.floor.object) << "lower key first";
    EXPECT_EQ(starts[0].b.Get(), t.coin.object);
    EXPECT_NEAR(starts[0].point.y, 0.0f, 0.01f);
    EXPECT_TRUE(t.At(0).empty()) << "still touching";
    EXPECT_TRUE(t.At(3 * kTouch).empty()) << "lifted a hair: its manifold keeps the point, so no new start";
    EXPECT_EQ(t.tracker.Touching().size(), 1u);
    EXPECT_TRUE(t.At(2.0f).empty()) << "parted";
    EXPECT_TRUE(t.tracker.Touching().empty());
    EXPECT_EQ(t.At(0).size(), 1u) << "touching again";
}

TEST(ContactTracker, StillPairsKeepWhatTheyHadAndLeftBodiesAreForgotten) {
    TwoBodies t;
    ASSERT_EQ(t.At(0).size(), 1u);
    // Asleep and not stirred: the pair is not looked at, whatever its manifold says now.
    t.coin.rb->forceActivationState(ISLAND_SLEEPING);
    t.bullet.dispatcher->clearManifold(t.bullet.dispatcher->getManifoldByIndexInternal(0));
    for (Body* b : t.order) b->stirred = false;
    EXPECT_TRUE(t.tracker.FindStarts(*t.bullet.dispatcher, t.order, kTouch).empty());
    EXPECT_EQ(t.tracker.Touching().size(), 1u);
    EXPECT_FALSE(t.tracker.Fresh());
    t.tracker.Stir();
    EXPECT_TRUE(t.tracker.Fresh());

    const uint64_t coinKey = t.coin.key;
    t.tracker.ForgetIf([&](uint64_t key) { return key == coinKey; });
    EXPECT_TRUE(t.tracker.Touching().empty());
    EXPECT_EQ(t.At(0).size(), 1u) << "a pair forgotten starts again";
}

TEST(ContactTracker, StartsReachBothObjectsUnlessOneIsMarkedForDestruction) {
    TwoBodies t;
    struct Counter : Cloneable<Counter, Component> {
        int* heard = nullptr;
        void OnCollisionEnter(const Collision&) override { ++*heard; }
    };
    int heard = 0;
    for (Body* b : t.order) b->object->AddComponentWith<Counter>([&](Counter& c) { c.heard = &heard; });
    t.s.Frame();  // the counters start
    const auto starts = t.At(0);
    ASSERT_EQ(starts.size(), 1u);
    DeliverStarts(t.s.scene, starts);
    EXPECT_EQ(heard, 2);
    t.s.scene.Destroy(*t.coin.object);
    DeliverStarts(t.s.scene, starts);
    EXPECT_EQ(heard, 2) << "the coin is going: neither side hears of it";
}

}  // namespace
}  // namespace bt::physics
