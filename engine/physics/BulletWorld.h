// The Bullet objects behind one physics world, for the physics sources only: the collision setup
// (with the flat-disc contacts registered), the broadphase, the solver and the dynamics world.
// Members are declared so that the dynamics world goes first and its collision setup last.
#pragma once

#include <memory>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

namespace bt::physics {

// Sweep and prune: in a heap of small bodies that all move a little each tick, keeping three sorted
// lists of box ends costs far less than the tree's search for new pairs at every move. It covers
// a fixed range and holds a fixed number of bodies; one more would corrupt it, so ask Full().
class SweepBroadphase final : public bt32BitAxisSweep3 {
public:
    SweepBroadphase(btScalar extent, unsigned maxBodies)
        : bt32BitAxisSweep3(-btVector3(extent, extent, extent), btVector3(extent, extent, extent), maxBodies) {}
    bool Full() const { return m_numHandles + 1 >= m_maxHandles; }
};

struct BulletWorld {
    BulletWorld(const glm::vec3& gravity, int solverIterations, float extent, int maxBodies);

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<SweepBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
};

}  // namespace bt::physics
