// Closest points between the cores of two convex shapes (a cylinder or a box without its margin),
// for the physics sources only. Bullet's own GJK goes through virtual supports and a general
// simplex solver, and stops once a new support point lies within 0.01 of an old one: on curved rims
// that leaves it up to 3e-3 long. This one takes Bullet's supports and stopping gains, without that
// shortcut, and stops once within 5e-5 of the true distance: several times faster.
#pragma once

#include <btBulletCollisionCommon.h>

namespace bt::physics {

struct CoreShape {
    enum class Kind { Cylinder, Box } kind = Kind::Box;
    btTransform pose;
    btVector3 half;  // without the margin
    int up = 1;      // a cylinder's axis
    btScalar margin = 0;
};

// A cylinder or a box; false for any other shape.
bool ReadCore(const btCollisionShape& s, const btTransform& pose, CoreShape& out);

enum class CoreMeet {
    Apart,      // farther apart than the limit given
    Near,       // closest points found
    Unsettled,  // the cores touch or overlap, or the search did not settle: ask Bullet
};

struct CoreClosest {
    CoreMeet meet = CoreMeet::Unsettled;
    btVector3 onA, onB;  // on the cores
    btScalar distance = 0;
};

// GJK started along the line between the centres. Cores farther apart than limit are Apart.
// (Starting from the last tick's answer was tried: in a busy heap it took no fewer steps.)
CoreClosest ClosestCores(const CoreShape& a, const CoreShape& b, btScalar limit);

}  // namespace bt::physics
