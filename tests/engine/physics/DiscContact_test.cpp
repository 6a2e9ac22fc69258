// Disc contacts against Bullet's own answer on a table of poses, through the dispatcher in both pair
// orders, and whole worlds: a settling pile, a stack that must not creep, identical reruns.
#include "engine/physics/DiscContact.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/Dispatcher.h"
#include "engine/physics/SolverRows.h"
#include "tests/engine/support/SolidDistance.h"

namespace bt::physics {
namespace {

constexpr btScalar kR = 0.75f, kH = 0.075f;
constexpr btScalar kPi = 3.14159265f;
btScalar Deg(btScalar d) { return d * kPi / 180; }

enum class Shape { DiscZ, DiscY, DiscX, Giant, Prize, Bed, Wall };

std::unique_ptr<btCollisionShape> Make(Shape s) {
    switch (s) {
        case Shape::DiscZ:
            return std::make_unique<btCylinderShapeZ>(btVector3(kR, kR, kH));
        case Shape::DiscY:
            return std::make_unique<btCylinderShape>(btVector3(kR, kH, kR));
        case Shape::DiscX:
            return std::make_unique<btCylinderShapeX>(btVector3(kH, kR, kR));
        case Shape::Giant:
            return std::make_unique<btCylinderShapeZ>(btVector3(1.5f, 1.5f, 0.15f));
        case Shape::Prize:
            return std::make_unique<btCylinderShapeZ>(btVector3(0.7f, 0.7f, 0.15f));
        case Shape::Bed:
            return std::make_unique<btBoxShape>(btVector3(5, 0.5f, 5));
        case Shape::Wall:
            return std::make_unique<btBoxShape>(btVector3(0.5f, 3, 5));
    }
    return nullptr;
}

// Turns a shape's own axis onto world Y (discs lie flat), then applies extra.
btQuaternion Flat(Shape s, const btQuaternion& extra = btQuaternion::getIdentity()) {
    if (s == Shape::DiscZ || s == Shape::Giant || s == Shape::Prize)
        return extra * btQuaternion(btVector3(1, 0, 0), -kPi / 2);
    if (s == Shape::DiscX) return extra * btQuaternion(btVector3(0, 0, 1), kPi / 2);
    return extra;
}

// Signed distance to the sharp cylinder or box (the surface both algorithms collide).
btScalar SignedDistance(const btCollisionShape& s, const btTransform& t, const btVector3& world) {
    if (s.getShapeType() == CYLINDER_SHAPE_PROXYTYPE) {
        const auto& c = static_cast<const btCylinderShape&>(s);
        return test::SignedDistanceToCylinder(t, c.getHalfExtentsWithMargin(), c.getUpAxis(), world);
    }
    return test::SignedDistanceToBox(t, static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin(), world);
}

// One detection pass of a bare collision world over two objects; points as A against B.
struct Detection {
    std::vector<DiscContactPoint> points;
    btScalar threshold = 0;
};

Detection Detect(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb,
                 bool discContacts, bool addBFirst) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    if (discContacts) RegisterDiscContacts(dispatcher);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    btCollisionObject oa, ob;
    oa.setCollisionShape(const_cast<btCollisionShape*>(&a));
    ob.setCollisionShape(const_cast<btCollisionShape*>(&b));
    oa.setWorldTransform(ta);
    ob.setWorldTransform(tb);
    if (addBFirst) world.addCollisionObject(&ob);
    world.addCollisionObject(&oa);
    if (!addBFirst) world.addCollisionObject(&ob);
    world.performDiscreteCollisionDetection();
    Detection out;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
        out.threshold = pm->getContactBreakingThreshold();
        const bool aFirst = pm->getBody0() == &oa;
        for (int i = 0; i < pm->getNumContacts(); ++i) {
            const btManifoldPoint& p = pm->getContactPoint(i);
            if (aFirst)
                out.points.push_back({p.m_normalWorldOnB, p.m_positionWorldOnB, p.getDistance()});
            else
                out.points.push_back({-p.m_normalWorldOnB, p.m_positionWorldOnA, p.getDistance()});
        }
    }
    world.removeCollisionObject(&oa);
    world.removeCollisionObject(&ob);
    return out;
}

btScalar Deepest(const std::vector<DiscContactPoint>& pts) {
    btScalar d = 1e9f;
    for (const auto& p : pts) d = std::min(d, p.depth);
    return d;
}

struct PairCase {
    const char* name;
    Shape a;
    btTransform ta;
    Shape b;
    btTransform tb;
    DiscContactCase expected;
    int minPoints;      // how many points at least (well spread contacts)
    btScalar depthTol;  // against Bullet's depth: its rims and edges are rounded by the margin
};

btTransform At(const btQuaternion& q, btScalar x, btScalar y, btScalar z) { return btTransform(q, btVector3(x, y, z)); }

// Where the deepest point is a rim crossing or a tilted rim, Bullet's rims (rounded by the margin)
// sit slightly higher, and the contact keeps body-fixed points that may miss the deepest rim point
// by up to 2e-3.
constexpr btScalar kTiltTol = 2e-3f;
// Bullet's GJK stops up to about 2e-3 short on the line contact of two parallel walls.
constexpr btScalar kWallTol = 2.5e-3f;

std::vector<PairCase> Cases() {
    using S = Shape;
    using K = DiscContactCase;
    const btQuaternion spin(btVector3(0, 1, 0), 0.3f);
    const btQuaternion tilt2(btVector3(0, 0, 1), Deg(2));
    const btQuaternion tilt3(btVector3(1, 0, 1).normalized(), Deg(3));
    const btQuaternion tilt20(btVector3(0, 0, 1), Deg(20));
    const btQuaternion tilt30(btVector3(0, 0, 1), Deg(30));
    const btQuaternion table(btVector3(1, 0, 0), Deg(6));
    const btTransform bottom = At(Flat(S::DiscZ), 0, 0, 0);
    // Height of a disc's centre whose lowest rim point, tilted by a about Z, sits at y.
    auto tiltedY = [](btScalar a, btScalar y) { return y + kH * std::cos(a) + kR * std::sin(a); };
    const btVector3 tableUp = btMatrix3x3(table) * btVector3(0, 1, 0);
    const btVector3 onTable = tableUp * (0.5f + kH - 0.002f) + btMatrix3x3(table) * btVector3(1, 0, -1);
    return {
        {"centred", S::DiscZ, At(Flat(S::DiscZ, spin), 0, 2 * kH - 0.002f, 0), S::DiscZ, bottom, K::FaceOnFace, 4,
         1e-4f},
        {"offset", S::DiscZ, At(Flat(S::DiscZ, spin), 0.4f, 2 * kH - 0.003f, 0.1f), S::DiscZ, bottom, K::FaceOnFace, 4,
         1e-4f},
        {"overhanging", S::DiscZ, At(Flat(S::DiscZ), 1.0f, 2 * kH - 0.001f, -0.2f), S::DiscZ, bottom, K::FaceOnFace, 4,
         1e-4f},
        {"tilted", S::DiscZ, At(Flat(S::DiscZ, tilt2), 0, tiltedY(Deg(2), kH - 0.001f), 0), S::DiscZ, bottom,
         K::FaceOnFace, 1, kTiltTol},
        {"tilted_offset", S::DiscZ, At(Flat(S::DiscZ, tilt3), 0.5f, tiltedY(Deg(3), kH - 0.001f), 0.3f), S::DiscZ,
         bottom, K::FaceOnFace, 1, kTiltTol},
        {"tilted_below", S::DiscZ, bottom, S::DiscZ, At(Flat(S::DiscZ, tilt2), 0.3f, -tiltedY(Deg(2), kH - 0.001f), 0),
         K::FaceOnFace, 1, kTiltTol},
        {"small_on_giant", S::DiscZ, At(Flat(S::DiscZ), 0.3f, kH + 0.15f - 0.002f, 0), S::Giant,
         At(Flat(S::Giant), 0, 0, 0), K::FaceOnFace, 4, 1e-4f},
        {"giant_on_small", S::Giant, At(Flat(S::Giant, spin), 0.2f, kH + 0.15f - 0.002f, 0), S::DiscZ, bottom,
         K::FaceOnFace, 4, 1e-4f},
        {"axes_y_on_x", S::DiscY, At(Flat(S::DiscY, spin), 0.2f, 2 * kH - 0.002f, 0), S::DiscX,
         At(Flat(S::DiscX), 0, 0, 0), K::FaceOnFace, 4, 1e-4f},
        {"side_touching", S::DiscZ, At(Flat(S::DiscZ, spin), 2 * kR + 0.001f, 0, 0), S::DiscZ, bottom, K::RimOnRim, 2,
         kWallTol},
        {"side_pressed", S::DiscZ, At(Flat(S::DiscZ), 2 * kR - 0.006f, 0.05f, 0.0f), S::DiscZ, bottom, K::RimOnRim, 2,
         kWallTol},
        {"side_prize", S::Prize, At(Flat(S::Prize), 0, 0.1f, kR + 0.7f - 0.004f), S::DiscZ, bottom, K::RimOnRim, 2,
         kWallTol},
        {"flat_on_bed", S::DiscZ, At(Flat(S::DiscZ, spin), 1, 0.5f + kH - 0.002f, 2), S::Bed, At(Flat(S::Bed), 0, 0, 0),
         K::FaceOnBox, 4, 1e-4f},
        {"flat_on_tilted_bed", S::DiscZ, btTransform(table * Flat(S::DiscZ, spin), onTable), S::Bed, At(table, 0, 0, 0),
         K::FaceOnBox, 4, 1e-4f},
        {"tilted_on_bed", S::DiscZ, At(Flat(S::DiscZ, tilt20), -2, tiltedY(Deg(20), 0.5f - 0.002f), 1), S::Bed,
         At(Flat(S::Bed), 0, 0, 0), K::FaceOnBox, 1, 3e-3f},
        {"standing_at_wall", S::DiscZ, At(btQuaternion::getIdentity(), 0.5f + kR - 0.002f, 0.2f, 1), S::Wall,
         At(btQuaternion::getIdentity(), 0, 0, 0), K::RimOnBox, 2, 1e-4f},
        {"over_bed_edge", S::DiscZ, At(Flat(S::DiscZ, tilt20), 4.9f, tiltedY(Deg(20), 0.5f - 0.002f), 0), S::Bed,
         At(Flat(S::Bed), 0, 0, 0), K::Fallback, 0, 0},
        // A coin flat on the bed against the foot of a wall or the plate: its shadow crosses the
        // wall face's lower edge, its points do not.
        {"flat_at_wall_foot", S::DiscZ, At(Flat(S::DiscZ, spin), 0.5f + kR - 0.002f, -3 + kH, 1), S::Wall,
         At(btQuaternion::getIdentity(), 0, 0, 0), K::RimOnBox, 2, 1e-4f},
        // Lying by the bed's edge, its rim over it: it may tip, even with every body-fixed point on
        // the bed.
        {"flat_by_bed_edge", S::DiscZ,
         At(Flat(S::DiscZ, btQuaternion(btVector3(0, 1, 0), kPi / 4)), 4.3f, 0.5f + kH - 0.002f, 0), S::Bed,
         At(Flat(S::Bed), 0, 0, 0), K::Fallback, 0, 0},
        {"pair_tilted_30", S::DiscZ, At(Flat(S::DiscZ, tilt30), 0, tiltedY(Deg(30), kH - 0.002f), 0), S::DiscZ, bottom,
         K::RimOnFace, 1, 1e-4f},
        {"tilted_rim_below", S::DiscZ, bottom, S::DiscZ,
         At(Flat(S::DiscZ, tilt20), -0.5f, -tiltedY(Deg(20), kH - 0.003f), 0), K::RimOnFace, 1, 1e-4f},
        {"standing_face_on_rim", S::DiscZ, At(btQuaternion::getIdentity(), 0, 0.2f, kR + kH - 0.002f), S::DiscZ, bottom,
         K::RimOnFace, 2, kTiltTol},
        {"tilted_over_rim", S::DiscZ, At(Flat(S::DiscZ, tilt30), kR, tiltedY(Deg(30), kH - 0.002f) - 0.3f, 0), S::DiscZ,
         bottom, K::Fallback, 0, 0},
        {"edge_on_edge", S::DiscZ, At(Flat(S::DiscZ), 2 * kR - 0.004f, 2 * kH - 0.003f, 0), S::DiscZ, bottom,
         K::Fallback, 0, 0},
        {"apart_above", S::DiscZ, At(Flat(S::DiscZ), 0.2f, 2 * kH + 0.05f, 0), S::DiscZ, bottom, K::Apart, 0, 0},
        {"apart_beside", S::DiscZ, At(Flat(S::DiscZ), 2 * kR + 0.05f, 0.0f, 0), S::DiscZ, bottom, K::Apart, 0, 0},
        // Tilted pairs whose bounding spheres meet yet lie apart along a face normal or the line
        // between their centres.
        {"apart_tilted_above", S::DiscZ, At(Flat(S::DiscZ, tilt30), 0.3f, tiltedY(Deg(30), kH + 0.05f), 0), S::DiscZ,
         bottom, K::Apart, 0, 0},
        {"apart_tilted_beside", S::DiscZ, At(Flat(S::DiscZ, tilt30), 1.866f * kR + 0.5f * kH + 0.05f, 0, 0), S::DiscZ,
         bottom, K::Apart, 0, 0},
        {"apart_over_bed", S::DiscZ, At(Flat(S::DiscZ), 0, 0.5f + kH + 0.05f, 0), S::Bed, At(Flat(S::Bed), 0, 0, 0),
         K::Apart, 0, 0},
    };
}

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class DiscPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(DiscPair, AgreesWithBulletAndLiesOnBothSurfaces) {
    const PairCase& c = GetParam();
    const auto a = Make(c.a), b = Make(c.b);
    const Detection bullet = Detect(*a, c.ta, *b, c.tb, false, false);
    const DiscContacts mine = ComputeDiscContacts(*a, c.ta, *b, c.tb, bullet.threshold);
    ASSERT_EQ(mine.kind, c.expected);

    if (c.expected == DiscContactCase::Apart) {
        EXPECT_TRUE(bullet.points.empty());
        EXPECT_EQ(mine.count, 0);
    }
    if (c.expected != DiscContactCase::Fallback && c.expected != DiscContactCase::Apart) {
        ASSERT_EQ(bullet.points.size(), 1u);
        const DiscContactPoint& ref = bullet.points[0];
        ASSERT_GE(mine.count, c.minPoints);
        const std::vector<DiscContactPoint> pts(mine.points.begin(), mine.points.begin() + mine.count);
        EXPECT_NEAR(Deepest(pts), ref.depth, c.depthTol);
        for (const DiscContactPoint& p : pts) {
            EXPECT_GT(p.normalOnB.dot(ref.normalOnB), 0.9995f);
            EXPECT_LE(p.depth, bullet.threshold);
            EXPECT_NEAR(SignedDistance(*b, c.tb, p.pointOnB), 0, 2e-3f);
            EXPECT_NEAR(SignedDistance(*a, c.ta, p.pointOnB + p.normalOnB * p.depth), 0, 2e-3f);
        }
        if (c.minPoints >= 4) {
            // Spread over the patch, not bunched: the points span at least a disc's radius.
            btScalar span = 0;
            for (const auto& p : pts)
                for (const auto& q : pts) span = std::max(span, (p.pointOnB - q.pointOnB).length());
            EXPECT_GT(span, 0.5f * kR);
        }
    }

    // Through the dispatcher, in both pair orders (the mirrored create function included): the
    // manifold holds exactly these points, or where the pair falls back Bullet's answer (from GJK
    // on the cores, ours or Bullet's own, which stops up to a few 1e-5 short here).
    for (bool bFirst : {false, true}) {
        SCOPED_TRACE(bFirst ? "B added first" : "A added first");
        const Detection wired = Detect(*a, c.ta, *b, c.tb, true, bFirst);
        if (c.expected == DiscContactCase::Fallback) {
            const Detection plain = Detect(*a, c.ta, *b, c.tb, false, bFirst);
            ASSERT_EQ(wired.points.size(), plain.points.size());
            for (std::size_t i = 0; i < wired.points.size(); ++i) {
                EXPECT_NEAR(wired.points[i].depth, plain.points[i].depth, 5e-5f);
                EXPECT_GT(wired.points[i].normalOnB.dot(plain.points[i].normalOnB), 0.9999f);
            }
            continue;
        }
        ASSERT_EQ(int(wired.points.size()), mine.count);
        if (mine.count > 0) {
            const std::vector<DiscContactPoint> pts(mine.points.begin(), mine.points.begin() + mine.count);
            EXPECT_NEAR(Deepest(wired.points), Deepest(pts), 1e-5f);
            EXPECT_GT(wired.points[0].normalOnB.dot(pts[0].normalOnB), 0.99999f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Poses, DiscPair, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PairCase>& i) { return std::string(i.param.name); });

// Inside a compound, the child pair uses the child's world pose (not the body's own).
// Two bodies in a collision world, detected tick after tick as one moves: the manifold persists.
class MovingPair {
public:
    MovingPair(Shape a, Shape b, const btTransform& tb, bool discContacts)
        : a_(Make(a)), b_(Make(b)), dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {
        if (discContacts) RegisterDiscContacts(dispatcher_);
        oa_.setCollisionShape(a_.get());
        ob_.setCollisionShape(b_.get());
        ob_.setWorldTransform(tb);
        world_.addCollisionObject(&oa_);
        world_.addCollisionObject(&ob_);
    }
    ~MovingPair() {
        world_.removeCollisionObject(&oa_);
        world_.removeCollisionObject(&ob_);
    }
    // The deepest point after A moves to ta.
    DiscContactPoint Detect(const btTransform& ta) {
        oa_.setWorldTransform(ta);
        world_.performDiscreteCollisionDetection();
        DiscContactPoint deepest{btVector3(0, 0, 0), btVector3(0, 0, 0), 1e9f};
        for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
            const btPersistentManifold* pm = dispatcher_.getManifoldByIndexInternal(m);
            const btScalar sign = pm->getBody0() == &oa_ ? 1.0f : -1.0f;
            for (int i = 0; i < pm->getNumContacts(); ++i)
                if (pm->getContactPoint(i).getDistance() < deepest.depth)
                    deepest = {pm->getContactPoint(i).m_normalWorldOnB * sign, btVector3(0, 0, 0),
                               pm->getContactPoint(i).getDistance()};
        }
        return deepest;
    }

private:
    std::unique_ptr<btCollisionShape> a_, b_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
    btCollisionObject oa_, ob_;
};

// Where the pair falls back, the contact is Bullet's own tick by tick, through the manifold the
// disc algorithm keeps (and drops while apart), as a tilted disc slides and turns over another's
// rim and over a bed's edge.
TEST(DiscContact, FallbackPairsFollowBulletTickByTick) {
    struct Move {
        const char* name;
        Shape a, b;
        btTransform ta, tb;
    };
    const btQuaternion tilt30(btVector3(0, 0, 1), Deg(30)), tilt20(btVector3(0, 0, 1), Deg(20));
    auto tiltedY = [](btScalar a, btScalar y) { return y + kH * std::cos(a) + kR * std::sin(a); };
    const Move moves[] = {
        {"tilted_over_rim", Shape::DiscZ, Shape::DiscZ,
         At(Flat(Shape::DiscZ, tilt30), kR, tiltedY(Deg(30), kH - 0.002f) - 0.3f, 0), At(Flat(Shape::DiscZ), 0, 0, 0)},
        {"over_bed_edge", Shape::DiscZ, Shape::Bed,
         At(Flat(Shape::DiscZ, tilt20), 4.9f, tiltedY(Deg(20), 0.5f - 0.002f), 0), At(Flat(Shape::Bed), 0, 0, 0)},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        MovingPair mine(m.a, m.b, m.tb, true), bullet(m.a, m.b, m.tb, false);
        int touching = 0;
        for (int tick = 0; tick < 40; ++tick) {
            SCOPED_TRACE("tick " + std::to_string(tick));
            // A few millimetres and a fraction of a degree a tick, as a sliding coin moves.
            const btQuaternion turn(btVector3(0.3f, 1, 0.2f).normalized(), Deg(0.4f) * btScalar(tick));
            const btTransform ta(turn * m.ta.getRotation(),
                                 m.ta.getOrigin() + btVector3(0.003f, -0.0005f, 0.002f) * btScalar(tick));
            const DiscContactPoint p = mine.Detect(ta), q = bullet.Detect(ta);
            ASSERT_EQ(p.depth < 1e8f, q.depth < 1e8f);
            if (q.depth > 1e8f) continue;
            ++touching;
            EXPECT_NEAR(p.depth, q.depth, 2e-4f);
            EXPECT_GT(p.normalOnB.dot(q.normalOnB), 0.999f);
        }
        EXPECT_GT(touching, 30);
    }
}

TEST(DiscContact, WorksAsACompoundChild) {
    const auto disc = Make(Shape::DiscZ), top = Make(Shape::DiscZ);
    const btTransform local(btQuaternion::getIdentity(), btVector3(0.3f, 0.2f, 0));
    for (bool compoundFirst : {false, true}) {
        SCOPED_TRACE(compoundFirst ? "compound first" : "disc first");
        btCompoundShape compound;
        compound.addChildShape(local, disc.get());
        const btTransform body(Flat(Shape::DiscZ), btVector3(0, 0, 0));
        const btTransform child = body * local;
        const btTransform ta(Flat(Shape::DiscZ), child.getOrigin() + btVector3(0.2f, 2 * kH - 0.002f, 0));
        const Detection plain = Detect(*top, ta, compound, body, false, compoundFirst);
        const Detection wired = Detect(*top, ta, compound, body, true, compoundFirst);
        const DiscContacts mine = ComputeDiscContacts(*top, ta, *disc, child, plain.threshold);
        ASSERT_EQ(mine.kind, DiscContactCase::FaceOnFace);
        ASSERT_EQ(plain.points.size(), 1u);
        ASSERT_EQ(int(wired.points.size()), mine.count);
        EXPECT_NEAR(Deepest(wired.points), plain.points[0].depth, 1e-4f);
        for (const auto& p : wired.points) {
            EXPECT_GT(p.normalOnB.dot(plain.points[0].normalOnB), 0.9995f);
            EXPECT_NEAR(SignedDistance(*disc, child, p.pointOnB), 0, 2e-3f);
        }
    }
}

// A plain Bullet world of discs on a floor box, at the game's step and solver settings.
class DiscWorld {
public:
    // The game's own parts in place of Bullet's: the reading-ahead dispatcher, the solver's own
    // iteration (with its four-lane rows, or with Bullet's scalar rows to compare the iteration).
    enum class Iteration { Bullets, OwnWithBulletsRows, OwnTwoSided, Own };
    struct Parts {
        bool readAhead = false;
        Iteration iteration = Iteration::Bullets;
    };

    DiscWorld(bool discContacts, bool sleeping) : DiscWorld(discContacts, sleeping, Parts{}) {}
    DiscWorld(bool discContacts, bool sleeping, Parts parts)
        : dispatcher_(parts.readAhead ? std::make_unique<Dispatcher>(&config_)
                                      : std::make_unique<btCollisionDispatcher>(&config_)),
          solver_(MakeSolver(parts.iteration)),
          sleeping_(sleeping) {
        if (discContacts) RegisterDiscContacts(*dispatcher_);
        world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), &broadphase_, solver_.get(), &config_);
        world_->setGravity(btVector3(0, -30, 0));
        world_->getSolverInfo().m_numIterations = 10;
        floorShape_ = std::make_unique<btBoxShape>(btVector3(8, 0.5f, 8));
        Add(*floorShape_, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)), 0);
        discShape_ = std::make_unique<btCylinderShapeZ>(btVector3(kR, kR, kH));
    }
    ~DiscWorld() {
        for (auto& b : bodies_) world_->removeRigidBody(b.get());
    }

    btRigidBody* AddDisc(const btVector3& at, const btQuaternion& extra) {
        btRigidBody* b = Add(*discShape_, btTransform(Flat(Shape::DiscZ, extra), at), 1);
        if (sleeping_)
            b->setSleepingThresholds(0.8f, 1.0f);  // the game's: slower than this for 2 s falls asleep
        else
            b->setActivationState(DISABLE_DEACTIVATION);  // settling must come from the contacts
        b->setDamping(0.1f, 0.4f);                        // the game's disc settings
        b->setFriction(0.5f);
        b->setRestitution(0.05f);
        discs_.push_back(b);
        return b;
    }
    void Run(btScalar seconds) {
        for (int i = 0; i < int(seconds * 120 + 0.5f); ++i) world_->stepSimulation(1.0f / 120, 0, 1.0f / 120);
    }
    const std::vector<btRigidBody*>& discs() const { return discs_; }
    const btCollisionShape& discShape() const { return *discShape_; }

private:
    static std::unique_ptr<btSequentialImpulseConstraintSolver> MakeSolver(Iteration i) {
        if (i == Iteration::Own) return std::make_unique<Solver>();
        if (i == Iteration::OwnTwoSided) return std::make_unique<Solver>(&SolveRowLowerLimit, &SolveRowClamped);
        if (i == Iteration::OwnWithBulletsRows) {
            btSequentialImpulseConstraintSolver bullets;
            return std::make_unique<Solver>(bullets.getScalarConstraintRowSolverLowerLimit(),
                                            bullets.getScalarConstraintRowSolverGeneric());
        }
        return std::make_unique<btSequentialImpulseConstraintSolver>();
    }

    btRigidBody* Add(btCollisionShape& shape, const btTransform& t, btScalar mass) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform = t;
        info.m_friction = 0.9f;  // felt
        info.m_restitution = 0.05f;
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        world_->addRigidBody(bodies_.back().get());
        return bodies_.back().get();
    }

    btDefaultCollisionConfiguration config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    btDbvtBroadphase broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btCollisionShape> floorShape_, discShape_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btRigidBody*> discs_;
    bool sleeping_;
};

// 64 discs in 16 columns, each disc a little offset and tilted, dropped into a heap.
void DropPile(DiscWorld& w) {
    int k = 0;
    for (int col = 0; col < 16; ++col)
        for (int level = 0; level < 4; ++level, ++k) {
            const btScalar jx = btScalar((k * 37) % 11 - 5) * 0.04f, jz = btScalar((k * 53) % 13 - 6) * 0.04f;
            const btQuaternion tilt(btVector3(btScalar(k % 3) - 1, 0, 1).normalized(), Deg(btScalar(k % 7) * 3));
            w.AddDisc(btVector3(btScalar(col % 4) * 1.3f - 2 + jx, 0.5f + btScalar(level) * 0.6f,
                                btScalar(col / 4) * 1.3f - 2 + jz),
                      tilt);
        }
}

btScalar BulletDistance(const btCollisionShape& s, const btTransform& ta, const btTransform& tb) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    const auto* convex = static_cast<const btConvexShape*>(&s);
    btGjkPairDetector gjk(convex, convex, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = ta;
    in.m_transformB = tb;
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    return out.m_hasResult ? out.m_distance : 1e9f;
}

TEST(DiscWorld, PileSettlesOnTheFloorWithoutSinkingIntoItself) {
    DiscWorld w(true, false);
    DropPile(w);
    w.Run(6);
    const auto& discs = w.discs();
    for (std::size_t i = 0; i < discs.size(); ++i) {
        SCOPED_TRACE("disc " + std::to_string(i));
        const btRigidBody* c = discs[i];
        // Slow enough that the game would put it to sleep (its sleep speeds).
        EXPECT_LT(c->getLinearVelocity().length(), 0.8f);
        EXPECT_LT(c->getAngularVelocity().length(), 1.0f);
        // Its lowest point (rim or face) is not below the floor's top by more than solver slack.
        const btVector3 axis = c->getWorldTransform().getBasis().getColumn(2);
        const btScalar up = std::abs(axis.y());
        const btScalar lowest =
            c->getWorldTransform().getOrigin().y() - kH * up - kR * std::sqrt(std::max(btScalar(0), 1 - up * up));
        EXPECT_GT(lowest, -0.01f);
        for (std::size_t j = i + 1; j < discs.size(); ++j) {
            if ((c->getWorldTransform().getOrigin() - discs[j]->getWorldTransform().getOrigin()).length() >
                2 * kR + 0.2f)
                continue;
            EXPECT_GT(BulletDistance(w.discShape(), c->getWorldTransform(), discs[j]->getWorldTransform()), -0.02f)
                << "inside disc " << j;
        }
    }
}

TEST(DiscWorld, StackOfTenStaysAStack) {
    DiscWorld w(true, true);
    const btQuaternion spin(btVector3(0, 1, 0), 0.7f);
    for (int i = 0; i < 10; ++i) w.AddDisc(btVector3(0, kH + btScalar(i) * 2 * kH, 0), spin);
    w.Run(10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("disc " + std::to_string(i));
        const btRigidBody* c = w.discs()[std::size_t(i)];
        const btTransform& t = c->getWorldTransform();
        EXPECT_FALSE(c->isActive());  // still enough to have gone to sleep
        EXPECT_NEAR(t.getOrigin().y(), kH + btScalar(i) * 2 * kH, 0.015f);
        EXPECT_GT(t.getBasis().getColumn(2).y(), std::cos(Deg(1)));  // still flat
        if (i > 0) {
            const btVector3 below = w.discs()[std::size_t(i - 1)]->getWorldTransform().getOrigin();
            EXPECT_LT(btVector3(t.getOrigin().x() - below.x(), 0, t.getOrigin().z() - below.z()).length(), 0.05f);
        }
    }
}

// The pile's poses after some time, every float.
std::vector<btScalar> PileBits(DiscWorld::Parts parts, btScalar seconds = 1.5f) {
    DiscWorld w(true, false, parts);
    DropPile(w);
    w.Run(seconds);
    std::vector<btScalar> r;
    for (const btRigidBody* c : w.discs()) {
        const btTransform& t = c->getWorldTransform();
        for (int k = 0; k < 3; ++k) {
            r.push_back(t.getOrigin()[k]);
            for (int j = 0; j < 3; ++j) r.push_back(t.getBasis()[k][j]);
        }
    }
    return r;
}

bool SameBits(const std::vector<btScalar>& a, const std::vector<btScalar>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(btScalar)) == 0;
}

using Iteration = DiscWorld::Iteration;

TEST(DiscWorld, IdenticalRunsGiveIdenticalBits) {
    EXPECT_TRUE(SameBits(PileBits({}), PileBits({})));
    EXPECT_TRUE(SameBits(PileBits({true, Iteration::Own}), PileBits({true, Iteration::Own})));
}

// Reading ahead changes when memory is fetched, never which pairs are handled or in what order.
TEST(DiscWorld, TheReadingAheadDispatcherGivesBulletsOwnBits) {
    EXPECT_TRUE(SameBits(PileBits({true, Iteration::Bullets}), PileBits({})));
}

// The solver's own iteration visits the rows as Bullet's does: with Bullet's rows, the same bits.
TEST(DiscWorld, TheOwnIterationWithBulletsRowsGivesBulletsBits) {
    EXPECT_TRUE(SameBits(PileBits({false, Iteration::OwnWithBulletsRows}), PileBits({})));
}

// A row against the floor leaves out the floor's side: its terms are zeros, so the bits stay.
TEST(DiscWorld, OneSidedRowsAgainstAFixedBodyGiveTheTwoSidedBits) {
    EXPECT_TRUE(SameBits(PileBits({false, Iteration::Own}), PileBits({false, Iteration::OwnTwoSided})));
}

// The four-lane rows round differently, so a falling heap soon takes another course; a stack
// settling under its weight (every contact in play, nothing chaotic) must come out the same.
TEST(DiscWorld, TheFourLaneRowsSettleAStackAsBulletsOwnDo) {
    std::vector<btScalar> runs[2];
    const Iteration iterations[2] = {Iteration::Own, Iteration::Bullets};
    for (int k = 0; k < 2; ++k) {
        DiscWorld w(true, false, {false, iterations[k]});
        const btQuaternion spin(btVector3(0, 1, 0), 0.7f);
        for (int i = 0; i < 10; ++i)
            w.AddDisc(btVector3(btScalar(i % 3) * 0.05f, kH + btScalar(i) * 2.1f * kH, 0), spin);
        w.Run(1);
        for (const btRigidBody* c : w.discs())
            for (int j = 0; j < 3; ++j) runs[k].push_back(c->getWorldTransform().getOrigin()[j]);
    }
    EXPECT_FALSE(SameBits(runs[0], runs[1]));  // the rows are in use
    for (std::size_t i = 0; i < runs[0].size(); ++i) EXPECT_NEAR(runs[0][i], runs[1][i], 2e-3f) << "float " << i;
}

}  // namespace
}  // namespace bt::physics
