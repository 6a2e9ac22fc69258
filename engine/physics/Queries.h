// Questions put to a physics world's bodies, for the physics sources only: the nearest hit of a
// ray, the dynamic bodies outside a box or gone bad, and the counts for the world's statistics.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/Body.h"

namespace bt {
class Rigidbody;
struct PhysicsStats;
}  // namespace bt

namespace bt::physics {

using BodyMap = std::map<uint64_t, std::unique_ptr<Body>>;

// The nearest hit within limit of a ray with a unit direction, among the bodies whose boxes it
// crosses; objects marked for destruction are never hit.
std::optional<RaycastHit> NearestHit(btBroadphaseInterface& broadphase, const Ray& unitRay, float limit,
                                     bool includeTriggers);

// Dynamic bodies whose position lies outside box or that went bad, in key order.
std::vector<Rigidbody*> BodiesOutside(const BodyMap& bodies, const Bounds& box);
std::vector<Rigidbody*> NonFiniteBodies(const BodyMap& bodies);

// Adds the counts of bodies, dynamic, awake and resting ones to stats.
void CountBodies(const BodyMap& bodies, PhysicsStats& stats);

}  // namespace bt::physics
