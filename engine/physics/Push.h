// What a gliding kinematic body pushes, for the physics sources only. A resting body is fixed for
// Bullet, so one that a moving platform is about to move must be thawed first; and as a kinematic
// push is unstoppable, so must all that touches what it drives (a fixed body further down would
// wedge the row against the platform). What it only comes to touch again where it stopped before,
// or leaves, may stay at rest: a pile the platform has already packed costs nothing.
//
// The first link is judged by boxes (the kinematic's own box is exact for a box-shaped platform);
// the cluster beyond by the contact manifolds, which resting pairs keep too.
#pragma once

#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Body.h"

namespace bt::physics {

enum class Meet {
    None,     // passes it by, leaves it, or closes in by less than the push depth
    Pushes,   // closes in on it by more than the push depth: it moves, and pushes what lies ahead
    Carries,  // slides along it, has it on top, or drops away from under it: it moves too
};

// A resting body closer than this counts as touching; one closed in on by more than kPushDepth is
// pushed.
inline constexpr btScalar kTouchPad = 0.02f;
inline constexpr btScalar kPushDepth = 0.005f;

// Kinematic box from (at its last pose) and to (at this tick's) against a resting body's box.
Meet MeetBox(const btVector3& fromMin, const btVector3& fromMax, const btVector3& toMin, const btVector3& toMax,
             const btVector3& min, const btVector3& max, const btVector3& up);

// Thaws what kinematic k, gliding without turning from its last pose to this tick's, pushes or
// carries, and all that touches what it pushes.
void ThawPushedBy(const btRigidBody& k, btBroadphaseInterface& broadphase, btDispatcher& dispatcher,
                  const btVector3& up);

}  // namespace bt::physics
