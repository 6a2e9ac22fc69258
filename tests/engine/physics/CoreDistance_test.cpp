// GJK on the cores of disc and box pairs in random poses. Each answer is checked on its own terms:
// both points lie on their cores, and the plane between them separates the cores (by Bullet's own
// supports) by as much as the points lie apart, so the distance is the true one; and it is never
// longer than Bullet's own GJK's.
#include "engine/physics/CoreDistance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "tests/engine/support/SolidDistance.h"

namespace bt::physics {
namespace {

// The core's furthest point along d, by Bullet's own support of the shape.
btVector3 Furthest(const btCollisionShape& shape, const btTransform& pose, const btVector3& d) {
    return pose(static_cast<const btConvexShape&>(shape).localGetSupportingVertexWithoutMargin(d * pose.getBasis()));
}

// Signed distance from a world point to the core (negative inside).
btScalar CoreDistanceTo(const CoreShape& s, const btVector3& world) {
    return s.kind == CoreShape::Kind::Box ? test::SignedDistanceToBox(s.pose, s.half, world)
                                          : test::SignedDistanceToCylinder(s.pose, s.half, s.up, world);
}

struct PairKind {
    const char* name;
    std::unique_ptr<btCollisionShape> (*a)();
    std::unique_ptr<btCollisionShape> (*b)();
    btScalar spread;  // how far apart the centres are placed, each way
};

std::unique_ptr<btCollisionShape> Coin() { return std::make_unique<btCylinderShapeZ>(btVector3(0.75f, 0.75f, 0.075f)); }
std::unique_ptr<btCollisionShape> Giant() { return std::make_unique<btCylinderShapeZ>(btVector3(1.5f, 1.5f, 0.15f)); }
std::unique_ptr<btCollisionShape> StandingCoin() {
    return std::make_unique<btCylinderShape>(btVector3(0.75f, 0.075f, 0.75f));
}
std::unique_ptr<btCollisionShape> Bed() { return std::make_unique<btBoxShape>(btVector3(3, 0.5f, 3)); }
std::unique_ptr<btCollisionShape> Wall() { return std::make_unique<btBoxShape>(btVector3(0.25f, 2, 3)); }

void PrintTo(const PairKind& k, std::ostream* os) { *os << k.name; }

class CorePairs : public ::testing::TestWithParam<PairKind> {};

TEST_P(CorePairs, FindTheTrueDistanceWithinTheSearchGap) {
    const PairKind& k = GetParam();
    constexpr btScalar kGap = 5e-5f;  // the search stops this close to the true distance, rounding included
    const auto sa = k.a(), sb = k.b();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1, 1);
    int near = 0, unsettled = 0, apart = 0;
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE("pose " + std::to_string(i));
        const btTransform ta(btQuaternion(btVector3(u(rng), u(rng), u(rng)).normalized(), 3 * u(rng)),
                             btVector3(0, 0, 0));
        const btTransform tb(btQuaternion(btVector3(u(rng), u(rng), u(rng)).normalized(), 3 * u(rng)),
                             btVector3(u(rng), u(rng), u(rng)) * k.spread);
        CoreShape a, b;
        ASSERT_TRUE(ReadCore(*sa, ta, a));
        ASSERT_TRUE(ReadCore(*sb, tb, b));
        const CoreClosest c = ClosestCores(a, b, 1e3f);

        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver epa;
        btGjkPairDetector gjk(static_cast<const btConvexShape*>(sa.get()), static_cast<const btConvexShape*>(sb.get()),
                              &simplex, &epa);
        btGjkPairDetector::ClosestPointInput in;
        in.m_transformA = ta;
        in.m_transformB = tb;
        btPointCollector bullet;
        gjk.getClosestPoints(in, bullet, nullptr);
        const btScalar margins = a.margin + b.margin;

        if (c.meet == CoreMeet::Unsettled) {
            ++unsettled;
            // Only cores that touch or overlap are left to Bullet.
            ASSERT_TRUE(bullet.m_hasResult);
            EXPECT_LT(bullet.m_distance + margins, 4e-3f);
            continue;
        }
        ASSERT_EQ(c.meet, CoreMeet::Near);
        ++near;
        EXPECT_NEAR(CoreDistanceTo(a, c.onA), 0, kGap);
        EXPECT_NEAR(CoreDistanceTo(b, c.onB), 0, kGap);
        const btVector3 gap = c.onA - c.onB;
        EXPECT_NEAR(gap.length(), c.distance, 1e-5f);
        const btVector3 n = gap / gap.length();
        const btScalar separated = n.dot(Furthest(*sa, ta, -n)) - n.dot(Furthest(*sb, tb, n));
        EXPECT_LT(c.distance - separated, kGap);
        if (bullet.m_hasResult) {
            EXPECT_LT(c.distance - margins, bullet.m_distance + kGap);
        }

        // With a limit: Apart past it, the same answer within it.
        const btScalar limit = 0.3f;
        if (std::abs(c.distance - limit) < 1e-3f) continue;
        const CoreClosest limited = ClosestCores(a, b, limit);
        if (c.distance > limit) {
            ++apart;
            EXPECT_EQ(limited.meet, CoreMeet::Apart);
        } else {
            ASSERT_EQ(limited.meet, CoreMeet::Near);
            EXPECT_NEAR(limited.distance, c.distance, 1e-6f);
        }
    }
    // The poses cover all three answers.
    EXPECT_GT(near, 100);
    EXPECT_GT(unsettled, 20);
    EXPECT_GT(apart, 20);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CorePairs,
                         ::testing::Values(PairKind{"coin_coin", Coin, Coin, 1.4f},
                                           PairKind{"coin_standing_coin", Coin, StandingCoin, 1.4f},
                                           PairKind{"giant_coin", Giant, Coin, 2.0f},
                                           PairKind{"coin_bed", Coin, Bed, 3.3f},
                                           PairKind{"coin_wall", Coin, Wall, 2.0f}),
                         [](const ::testing::TestParamInfo<PairKind>& i) { return std::string(i.param.name); });

TEST(CoreDistance, OnlyCylindersAndBoxesAndFiniteAnswers) {
    btSphereShape sphere(1);
    CoreShape s;
    EXPECT_FALSE(ReadCore(sphere, btTransform::getIdentity(), s));

    btCylinderShapeZ coin(btVector3(0.75f, 0.75f, 0.075f));
    CoreShape a, b;
    ASSERT_TRUE(ReadCore(coin, btTransform::getIdentity(), a));
    const btScalar nan = std::numeric_limits<btScalar>::quiet_NaN();
    ASSERT_TRUE(ReadCore(coin, btTransform(btQuaternion::getIdentity(), btVector3(nan, 0, 0)), b));
    EXPECT_EQ(ClosestCores(a, b, 1).meet, CoreMeet::Unsettled);
    // The same pose twice: the cores overlap wholly.
    ASSERT_TRUE(ReadCore(coin, btTransform::getIdentity(), b));
    EXPECT_EQ(ClosestCores(a, b, 1).meet, CoreMeet::Unsettled);
}

}  // namespace
}  // namespace bt::physics
