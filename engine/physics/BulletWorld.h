// The Bullet objects behind one physics world, for the physics sources only: the collision setup
// (with the flat-disc contacts registered), the broadphase, the solver and the dynamics world.
// Members are declared so that the dynamics world goes first and its collision setup last.
#pragma once

#include <memory>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

namespace bt::physics {

struct BulletWorld {
    BulletWorld(const glm::vec3& gravity, int solverIterations);

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
};

}  // namespace bt::physics
