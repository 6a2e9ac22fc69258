// Splitting fast glides, for the physics sources only. A solid kinematic body (a pusher, a wall,
// a whole platform while it shakes) glides to its new pose over a frame's ticks. When it would
// close in on a thin dynamic body by too much in one tick, the solver cannot push that body back
// out and it ends up inside or beyond; the ticks are then run in shorter parts.
#pragma once

#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

#include "engine/physics/Body.h"

namespace bt {
struct PhysicsSettings;
}

namespace bt::physics {

// How many parts each of a Step's ticks is run in: enough that no gliding solid body of order
// closes in on a dynamic one by more than maxGlideCloseIn of that body's width along the line
// between them in one part; at most maxGlideSplit. A pusher shoving discs along their wide
// side needs no split; a platform lifted under a disc lying flat does.
int GlideSplit(const std::vector<Body*>& order, btBroadphaseInterface& broadphase, const PhysicsSettings& s, int ticks);

// The parts this Step's glide of kinematic body k (from -> to) needs for the dynamic bodies it
// may reach, before dividing among the ticks; at least 1.
float GlideParts(const Body& k, btBroadphaseInterface& broadphase, const PhysicsSettings& s);

// The unit direction from box [lo, hi] toward point p, both in the box's frame: from the nearest
// point of the box, or out of its nearest face when p lies inside.
glm::vec3 Outward(const glm::vec3& p, const glm::vec3& lo, const glm::vec3& hi);

}  // namespace bt::physics
