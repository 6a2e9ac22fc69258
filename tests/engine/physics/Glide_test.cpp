// Splitting fast glides on hand-made bodies: a solid kinematic box gliding at a thin coin needs as
// many parts per tick as keep each part's close-in within a third of the coin's width along that
// line; gliding along the coin's face, or past coins out of reach, needs none.
#include "engine/physics/Glide.h"

#include <cmath>
#include <functional>
#include <memory>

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
constexpr int kTicks = 2;  // a 1/60 s frame

// A Bullet world holding a 4 x 0.2 x 4 kinematic tray whose top is at y = 0 and one coin.
struct GlideScene {
    BulletWorld bullet{{0, -30, 0}, 10, 100, 256};
    btBoxShape trayShape{btVector3(2.0f, 0.1f, 2.0f)};
    btCylinderShapeZ coinShape{btVector3(kRadius, kRadius, kThickness * 0.5f)};
    Body tray, coin;
    std::vector<Body*> order{&tray, &coin};

    explicit GlideScene(const Pose& coinPose) {
        Enter(tray, trayShape, Pose{{0, -0.1f, 0}, glm::quat(1, 0, 0, 0)}, false);
        Enter(coin, coinShape, coinPose, true);
    }
    ~GlideScene() {
        for (Body* b : order) bullet.world->removeRigidBody(b->rb.get());
    }
    void Enter(Body& b, btCollisionShape& shape, const Pose& pose, bool dynamic) {
        const btScalar mass = dynamic ? 1 : 0;
        btVector3 inertia(0, 0, 0);
        if (dynamic) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform = ToBt(pose);
        b.rb = std::make_unique<btRigidBody>(info);
        b.rb->setUserPointer(&b);
        if (!dynamic) b.rb->setCollisionFlags(b.rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.key = order.size();
        b.dynamic = dynamic;
        b.inWorld = true;
        b.from = b.to = b.applied = pose;
        bullet.world->addRigidBody(b.rb.get());
    }
    int Split(const std::function<void(Pose&)>& glide, bool trigger = false) {
        tray.moving = true;
        tray.trigger = trigger;
        glide(tray.to);
        return GlideSplit(order, *bullet.broadphase, PhysicsSettings{}, kTicks);
    }
};

const glm::quat kFlat = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
const Pose kLyingOnTheTray{{0, kThickness * 0.5f, 0}, kFlat};

// Parts per tick for closing in by `closing` on a body `width` wide in a frame of kTicks ticks.
int Needed(float closing, float width) {
    return int(std::ceil(closing / (PhysicsSettings{}.maxGlideCloseIn * width) / kTicks));
}

TEST(Glide, SplitsTicksAsFastAsTheBodyClosesInOnAThinOne) {
    struct Case {
        const char* name;
        Pose coin;
        std::function<void(Pose&)> glide;
        int parts;
    };
    const Case cases[] = {
        {"lifted 0.45 under a flat coin", kLyingOnTheTray, [](Pose& p) { p.position.y += 0.45f; },
         Needed(0.45f, kThickness)},
        {"slid 0.45 sideways under a flat coin", kLyingOnTheTray, [](Pose& p) { p.position.x += 0.45f; }, 1},
        {"pushed 0.17 at a coin's rim, the plate's speed",
         {{2.0f + kRadius + 0.01f, kThickness * 0.5f, 0}, kFlat},
         [](Pose& p) { p.position.x += 0.17f; },
         1},
        {"lifted under a coin far away", {{0, kThickness * 0.5f, 9}, kFlat}, [](Pose& p) { p.position.y += 0.45f; }, 1},
        {"lifted 5 at once: no more than the most parts", kLyingOnTheTray, [](Pose& p) { p.position.y += 5.0f; },
         PhysicsSettings{}.maxGlideSplit},
    };
    for (const Case& c : cases) {
        GlideScene s(c.coin);
        EXPECT_EQ(s.Split(c.glide), c.parts) << c.name;
    }
}

TEST(Glide, TiltsCountTheSweepOfTheTurn) {
    // Tilting 1.5 degrees about an axis 20 away lifts the tray under the coin by 20 * sin(1.5).
    GlideScene s(kLyingOnTheTray);
    const float angle = glm::radians(1.5f);
    const int parts = s.Split([&](Pose& p) {
        const glm::vec3 pivot{0, 0, -20};
        const glm::quat turn = glm::angleAxis(angle, glm::vec3(-1, 0, 0));
        p.position = pivot + turn * (p.position - pivot);
        p.rotation = turn * p.rotation;
    });
    EXPECT_GE(parts, Needed(20.0f * std::sin(angle), kThickness));
    EXPECT_LE(parts, Needed(20.0f * std::sin(angle), kThickness) + 1) << "the turn's own sweep adds little";
}

TEST(Glide, TriggersAndStillBodiesNeverSplit) {
    GlideScene s(kLyingOnTheTray);
    EXPECT_EQ(s.Split([](Pose& p) { p.position.y += 0.45f; }, /*trigger=*/true), 1);
    s.tray.trigger = false;
    s.tray.moving = false;
    EXPECT_EQ(GlideSplit(s.order, *s.bullet.broadphase, PhysicsSettings{}, kTicks), 1);
    PhysicsSettings off;
    off.maxGlideCloseIn = 0;
    s.tray.moving = true;
    EXPECT_EQ(GlideSplit(s.order, *s.bullet.broadphase, off, kTicks), 1) << "splitting switched off";
    EXPECT_EQ(GlideSplit(s.order, *s.bullet.broadphase, PhysicsSettings{}, 0), 1) << "no ticks";
}

TEST(Glide, OutwardPointsAwayFromTheNearestPointOrFace) {
    struct Case {
        const char* name;
        glm::vec3 p, expected;
    };
    const glm::vec3 lo{-2, -1, -2}, hi{2, 1, 2};
    const Case cases[] = {
        {"beside the +x face", {5, 0, 0}, {1, 0, 0}},
        {"above the top", {0.5f, 3, -1}, {0, 1, 0}},
        {"off a corner", {3, 2, 0}, glm::normalize(glm::vec3(1, 1, 0))},
        {"inside, nearest the bottom", {0, -0.8f, 0.5f}, {0, -1, 0}},
        {"inside, nearest the -z face", {0, 0.5f, -1.9f}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        const glm::vec3 n = Outward(c.p, lo, hi);
        EXPECT_NEAR(glm::distance(n, c.expected), 0.0f, 1e-5f) << c.name;
    }
}

}  // namespace
}  // namespace bt::physics
