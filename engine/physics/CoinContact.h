// Analytic contacts for coins. Most pairs on the table are a coin lying on a coin or a coin on a box
// face, and Bullet's general convex path (GJK + EPA, one point a tick) spends a large part of each
// tick on them. These cases have closed forms: the overlap of two nearly parallel discs, two coin
// rims side by side, a disc's lowest rim points against a box face. Everything else (tilted pairs,
// a coin over a box edge or corner, deep or unclear penetration) goes to Bullet's own convex
// algorithm, so behaviour there is unchanged.
#pragma once

#include <array>
#include <cstdint>

#include <btBulletCollisionCommon.h>

namespace bt::physics {

// Registers the coin contact algorithm for CYLINDER x CYLINDER, CYLINDER x BOX and BOX x CYLINDER
// pairs on dispatcher. The create functions and the penetration solver they share live in static
// storage (they hold no per-world state), so they outlive every dispatcher; calling this again, or
// for several dispatchers, is fine.
void RegisterCoinContacts(btCollisionDispatcher& dispatcher);

// Largest angle between two coin axes that still counts as parallel (face on face, rim on rim).
inline constexpr float kCoinParallelDegrees = 4.0f;

enum class CoinContactCase : std::uint8_t {
    Apart,       // separated by more than the breaking threshold: no points
    FaceOnFace,  // coin lying on coin
    RimOnRim,    // coins side by side
    FaceOnBox,   // coin lying on (or tilted onto) a box face
    RimOnBox,    // coin standing on its rim against a box face
    Fallback,    // not handled here: Bullet's convex algorithm answers
};

// One point in Bullet's convention: normalOnB points from B toward A, pointOnB lies on B, the point
// on A is pointOnB + normalOnB * depth, negative depth is penetration.
struct CoinContactPoint {
    btVector3 normalOnB;
    btVector3 pointOnB;
    btScalar depth;
};

struct CoinContacts {
    CoinContactCase kind = CoinContactCase::Fallback;
    int count = 0;  // points with depth at most the breaking threshold
    std::array<CoinContactPoint, 4> points{};
};

// The contacts of shape a (world pose ta) against shape b (pose tb), the work the registered
// algorithm does each tick before it hands the points to the manifold. Any pair other than
// cylinder/cylinder or cylinder/box is Fallback.
CoinContacts ComputeCoinContacts(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                                 const btTransform& tb, btScalar breakingThreshold);

}  // namespace bt::physics
