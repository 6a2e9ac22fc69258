// Analytic contacts for flat discs (thin cylinders). In a pile of them most pairs are a disc
// lying on a disc or a disc on a box face, and Bullet's general convex path (GJK + EPA, one point
// a tick) spends a large part of each tick on them. These cases have closed forms: the overlap of
// two nearly parallel discs, two disc rims side by side, a disc's lowest rim points against a box
// face or, well within it, against another disc's face. Everything else (other tilted pairs, a
// disc over a box edge or corner, deep or unclear penetration) goes to Bullet's own convex
// algorithm, so behaviour there is unchanged.
#pragma once

#include <array>
#include <cstdint>

#include <btBulletCollisionCommon.h>

namespace bt::physics {

// Registers the disc contact algorithm for CYLINDER x CYLINDER, CYLINDER x BOX and BOX x CYLINDER
// pairs on dispatcher. The create functions and the penetration solver they share live in static
// storage (they hold no per-world state), so they outlive every dispatcher; calling this again, or
// for several dispatchers, is fine.
void RegisterDiscContacts(btCollisionDispatcher& dispatcher);

// Largest angle between two disc axes that still counts as parallel (face on face, rim on rim).
inline constexpr float kDiscParallelDegrees = 4.0f;

enum class DiscContactCase : std::uint8_t {
    Apart,       // separated by more than the breaking threshold: no points
    FaceOnFace,  // disc lying on disc
    RimOnRim,    // discs side by side
    FaceOnBox,   // disc lying on (or tilted onto) a box face
    RimOnBox,    // disc standing on its rim against a box face
    RimOnFace,   // tilted disc's rim on another disc's face, well within that face
    Fallback,    // not handled here: Bullet's convex algorithm answers
};

// One point in Bullet's convention: normalOnB points from B toward A, pointOnB lies on B, the point
// on A is pointOnB + normalOnB * depth, negative depth is penetration.
struct DiscContactPoint {
    btVector3 normalOnB;
    btVector3 pointOnB;
    btScalar depth;
};

struct DiscContacts {
    DiscContactCase kind = DiscContactCase::Fallback;
    int count = 0;  // points with depth at most the breaking threshold
    std::array<DiscContactPoint, 4> points{};
};

// The contacts of shape a (world pose ta) against shape b (pose tb), the work the registered
// algorithm does each tick before it hands the points to the manifold. Any pair other than
// cylinder/cylinder or cylinder/box is Fallback.
DiscContacts ComputeDiscContacts(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                                 const btTransform& tb, btScalar breakingThreshold);

}  // namespace bt::physics
