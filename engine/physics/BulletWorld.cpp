// The Bullet objects of a physics world, set up for many small bodies that mostly rest.
#include "engine/physics/BulletWorld.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/DiscContact.h"
#include "engine/physics/Dispatcher.h"
#include "engine/physics/SolverRows.h"

namespace bt::physics {

BulletWorld::BulletWorld(const glm::vec3& gravity, int solverIterations, float extent, int maxBodies) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<Dispatcher>(config.get());
    RegisterDiscContacts(*dispatcher);  // disc on disc and disc on box without GJK
    broadphase = std::make_unique<SweepBroadphase>(extent, unsigned(std::max(1, maxBodies)));
    solver = std::make_unique<Solver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(ToBt(gravity));
    world->getSolverInfo().m_numIterations = std::max(1, solverIterations);
    // Sleeping bodies keep their boxes; only moving bodies need new ones each tick.
    world->setForceUpdateAllAabbs(false);
}

}  // namespace bt::physics
