// Signed distances from a world point to a sharp box or cylinder (negative inside), for the physics
// tests that check where contact points lie.
#pragma once

#include <btBulletCollisionCommon.h>

namespace bt::test {

btScalar SignedDistanceToBox(const btTransform& pose, const btVector3& half, const btVector3& world);
// A cylinder along axis up, its radius the next axis's half extent.
btScalar SignedDistanceToCylinder(const btTransform& pose, const btVector3& half, int up, const btVector3& world);

}  // namespace bt::test
