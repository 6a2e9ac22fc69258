// Disc contacts against Bullet's default convex algorithm: one pair's contact generation for the
// common poses, and a tick of a 100-disc pile kept awake on a slowly swaying kinematic bed.
// Second argument 0 = Bullet's default, 1 = with RegisterDiscContacts.
#include <cmath>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/DiscContact.h"

namespace {

// Times disc contacts at three scales: the bare contact formula, one pair through a Bullet
// collision algorithm, and a whole world tick with 100 discs. Pose supplies the fixed placements
// for the first two, and Pile builds and settles the world for the third. The pair and pile
// benchmarks take a switch that registers the disc algorithms on their dispatcher before any pair
// is looked up, so both variants run on the same geometry. kR is the disc's radius and kH half its
// thickness, as Bullet takes half extents.
constexpr btScalar kR = 0.75f, kH = 0.075f, kPi = 3.14159265f;

// The cylinder's axis is Z. The right-hand factor applies first and turns that axis to point up
// along Y; the spin about Y then turns the disc in its own plane without tilting it.
btQuaternion Flat(btScalar spin = 0) {
    return btQuaternion(btVector3(0, 1, 0), spin) * btQuaternion(btVector3(1, 0, 0), -kPi / 2);
}

struct PairPose {
    int box;  // 0 disc on disc, 1 bed, 2 wall
    btTransform a, b;
};

PairPose Pose(int which) {
    // Every pose overlaps by 0.002 or 0.003, so there is a real contact to generate.
    const btTransform bottom(Flat(), btVector3(0, 0, 0));
    switch (which) {
        case 0:
            // Centres are 2 * 0.075 - 0.002 = 0.148 apart in height, just under one full
            // thickness, and shifted sideways so the faces overlap only in part.
            return {0, btTransform(Flat(0.3f), btVector3(0.4f, 2 * kH - 0.002f, 0.1f)), bottom};  // on a disc
        case 1:
            return {0, btTransform(Flat(0.3f), btVector3(2 * kR - 0.003f, 0.02f, 0)), bottom};  // beside
        case 2:                                                                                 // flat on the bed
            // The bed's half height is 0.5, so the disc's centre sits at 0.5 + 0.075 - 0.002 =
            // 0.573.
            return {1, btTransform(Flat(0.3f), btVector3(1, 0.5f + kH - 0.002f, 2)),
                    btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0))};
        default:  // standing against a wall
            // Without Flat the axis stays along Z, so the rim meets the wall face at x = 0.5, with
            // the centre at 0.5 + 0.75 - 0.002 = 1.248.
            return {2, btTransform(btQuaternion::getIdentity(), btVector3(0.5f + kR - 0.002f, 0, 1)),
                    btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0))};
    }
}

void BM_DiscPairContact(benchmark::State& state) {
    const PairPose pose = Pose(int(state.range(0)));
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    // Must come before findAlgorithm, which picks the algorithm from what the dispatcher has
    // registered.
    if (state.range(1)) bt::physics::RegisterDiscContacts(dispatcher);
    btCylinderShapeZ disc(btVector3(kR, kR, kH));
    btBoxShape bed(btVector3(5, 0.5f, 5)), wall(btVector3(0.5f, 3, 5));
    const btCollisionShape* other = pose.box == 0   ? static_cast<btCollisionShape*>(&disc)
                                    : pose.box == 1 ? &bed
                                                    : &wall;
    btCollisionObject oa, ob;
    oa.setCollisionShape(&disc);
    ob.setCollisionShape(const_cast<btCollisionShape*>(other));
    oa.setWorldTransform(pose.a);
    ob.setWorldTransform(pose.b);
    btCollisionObjectWrapper wa(nullptr, &disc, &oa, pose.a, -1, -1);
    btCollisionObjectWrapper wb(nullptr, other, &ob, pose.b, -1, -1);
    // Looked up once outside the loop, so the timing covers contact generation and not the lookup.
    // The same algorithm object is reused by every iteration.
    btCollisionAlgorithm* algo = dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    btManifoldResult result(&wa, &wb);
    btDispatcherInfo info;
    for (auto _ : state) {
        algo->processCollision(&wa, &wb, info, &result);
        benchmark::DoNotOptimize(result.getPersistentManifold()->getNumContacts());
    }
    // The dispatcher supplied the memory, so the destructor is called by hand and the block given
    // back to it; delete would be wrong here. Destruction comes first because it may still need
    // that memory.
    algo->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algo);
}
// The closed-form part alone, without the manifold's bookkeeping.
void BM_DiscContactMath(benchmark::State& state) {
    const PairPose pose = Pose(int(state.range(0)));
    btCylinderShapeZ disc(btVector3(kR, kR, kH));
    btBoxShape bed(btVector3(5, 0.5f, 5)), wall(btVector3(0.5f, 3, 5));
    const btCollisionShape& other = pose.box == 0 ? static_cast<btCollisionShape&>(disc) : pose.box == 1 ? bed : wall;
    for (auto _ : state) {
        const auto c = bt::physics::ComputeDiscContacts(disc, pose.a, other, pose.b, 0.02f);
        benchmark::DoNotOptimize(c.count);
    }
    // Computed once more outside the timed loop, so the counters can report the result without
    // adding to the cost.
    const auto c = bt::physics::ComputeDiscContacts(disc, pose.a, other, pose.b, 0.02f);
    state.counters["points"] = double(c.count);
    state.counters["kind"] = double(int(c.kind));
}
BENCHMARK(BM_DiscContactMath)->ArgName("pose")->DenseRange(0, 3)->Unit(benchmark::kNanosecond);

BENCHMARK(BM_DiscPairContact)
    ->ArgNames({"pose", "disc"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kNanosecond);

// 100 discs on a bed boxed in by walls; the bed sways a little so the pile never sleeps.
struct Pile {
    // The dispatcher keeps a pointer to config, so config has to be declared before it.
    explicit Pile(bool discContacts) : dispatcher(&config) {
        if (discContacts) bt::physics::RegisterDiscContacts(dispatcher);
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
        world->setGravity(btVector3(0, -30, 0));
        world->getSolverInfo().m_numIterations = 10;
        bedShape = std::make_unique<btBoxShape>(btVector3(4, 0.5f, 4));
        wallShape = std::make_unique<btBoxShape>(btVector3(0.25f, 1.5f, 4.5f));
        discShape = std::make_unique<btCylinderShapeZ>(btVector3(kR, kR, kH));
        // Centre at -0.5 with half height 0.5 puts the bed's top at y = 0.
        bed = Add(*bedShape, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)), 0, 0.9f);
        // Kinematic, because Tick places the bed directly instead of letting forces move it.
        bed->setCollisionFlags(bed->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        bed->setActivationState(DISABLE_DEACTIVATION);
        for (int side = 0; side < 4; ++side) {
            // Quarter turns carry one wall to all four sides. Its inner face lies at 4.25 - 0.25 =
            // 4, the bed's edge, and its half length of 4.5 closes the corners.
            const btQuaternion turn(btVector3(0, 1, 0), btScalar(side) * kPi / 2);
            Add(*wallShape, btTransform(turn, btMatrix3x3(turn) * btVector3(4.25f, 1, 0)), 0, 0.5f);
        }
        for (int k = 0; k < 100; ++k) {
            // Four layers of 5 by 5 discs. For k = 37, x and z are both 0, the layer is 37 / 25 =
            // 1, so y = 0.7, and the tilt is 2 * 0.05 = 0.1 radians.
            const btScalar x = btScalar(k % 5) * 1.4f - 2.8f, z = btScalar((k / 5) % 5) * 1.4f - 2.8f;
            const btQuaternion tilt(btVector3(1, 0, btScalar(k % 3) - 1).normalized(), btScalar(k % 5) * 0.05f);
            btRigidBody* c =
                Add(*discShape, btTransform(tilt * Flat(btScalar(k)), btVector3(x, 0.3f + btScalar(k / 25) * 0.4f, z)),
                    1, 0.5f);
            c->setDamping(0.1f, 0.4f);
            c->setActivationState(DISABLE_DEACTIVATION);
        }
        // 240 ticks are two simulated seconds. Tick uses bed and world, so both must be set by
        // now.
        for (int i = 0; i < 240; ++i) Tick();  // let it land first
    }
    // The world holds plain pointers to the bodies, and bodies is declared after world and so
    // destroyed before it. Without this the world's destructor would reach bodies already gone.
    ~Pile() {
        for (auto& b : bodies) world->removeRigidBody(b.get());
    }
    void Tick() {
        const btScalar t = btScalar(++ticks) / 120;
        bed->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.1f * std::sin(t), -0.5f, 0)));
        // With 0 as the substep limit Bullet takes exactly one step of the given length, so one
        // Tick is one step.
        world->stepSimulation(1.0f / 120, 0, 1.0f / 120);
    }
    btRigidBody* Add(btCollisionShape& shape, const btTransform& at, btScalar mass, btScalar friction) {
        btVector3 inertia(0, 0, 0);
        // Mass 0 means a body that forces do not move; its inertia stays zero.
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform = at;
        info.m_friction = friction;
        info.m_restitution = 0.05f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world->addRigidBody(bodies.back().get());
        // The pointer stays valid as the vector grows, since the vector moves the unique_ptrs and
        // not the bodies.
        return bodies.back().get();
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btCollisionShape> bedShape, wallShape, discShape;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRigidBody* bed = nullptr;
    int ticks = 0;
};

void BM_DiscPileTick(benchmark::State& state) {
    // The constructor also lets the pile settle, so none of that is timed.
    Pile pile(state.range(0) != 0);
    for (auto _ : state) pile.Tick();
    state.counters["manifolds"] = double(pile.dispatcher.getNumManifolds());
}
BENCHMARK(BM_DiscPileTick)->ArgName("disc")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
