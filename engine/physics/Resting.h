// Resting bodies, for the physics sources only. Bullet puts bodies to sleep a whole island at a
// time, and one body pushed by a moving kinematic keeps a pile of hundreds awake. A dynamic body
// that has been still for a while rests on its own instead: Bullet sees it as a fixed body (so it
// neither moves nor joins its neighbours' island) until something that could push it comes near.
//
// Each tick: WakeReachable before the step, UpdateRest after it.
#pragma once

#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Body.h"

namespace bt {
struct PhysicsSettings;
}

namespace bt::physics {

void Rest(Body& b);  // fixed in place, no motion
void Thaw(Body& b);  // dynamic again, still, awake
void Wake(Body& b);  // thaws a resting body, activates a sleeping one

// Thaws resting bodies that a moving body may reach within this tick: what a solid kinematic body
// gliding without turning pushes or carries, and all that touches what it pushes (Push.h);
// everything a turning one may touch and all that touches those; what a dynamic body moving
// faster than the rest speeds may reach, and restWakeLinks - 1 touching links further.
void WakeReachable(btBroadphaseInterface& broadphase, btDispatcher& dispatcher, const std::vector<Body*>& order,
                   const PhysicsSettings& s, float dt, const btVector3& up);

// Counts how long each awake body has been still and rests those still for restSeconds; thaws any
// resting body that a dynamic one has been pressed into or pushed hard sideways (a push that
// WakeReachable missed).
void UpdateRest(btDispatcher& dispatcher, const std::vector<Body*>& order, const PhysicsSettings& s, float dt,
                const btVector3& up);

// Away from the pull of gravity; straight up in a world without it.
btVector3 UpOf(const btVector3& gravity);

// Wakes the resting and sleeping dynamic bodies around b, which is about to leave or jump: what
// leaned on it must not hang in the air.
void WakeAround(btBroadphaseInterface& broadphase, const Body& b);

}  // namespace bt::physics
