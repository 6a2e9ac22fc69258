// Conversions between glm and Bullet types, for the physics sources only (game code never sees
// Bullet). Rotations cross as quaternions; Bullet stores them as matrices.
#pragma once

#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Geometry.h"

namespace bt::physics {

// Carries vectors, rotations and poses across the glm and Bullet boundary and tests them for NaN
// or infinity. The larger overloads are built from the smaller ones, so a pose converts, and is
// judged, through its position and rotation. The conversions check and normalize nothing
// themselves.
inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// The two constructors differ in order: glm takes w first, Bullet takes it last. Identity is {1,
// 0, 0, 0} here and {0, 0, 0, 1} in ToBt.
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

inline bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool Finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
inline bool Finite(const btTransform& t) {
    const btMatrix3x3& b = t.getBasis();
    return Finite(t.getOrigin()) && Finite(b[0]) && Finite(b[1]) && Finite(b[2]);
}

inline btTransform ToBt(const Pose& p) { return ToBt(p.position, p.rotation); }
// The quaternion is recovered from the matrix, so q may return as -q, which is the same rotation.
inline Pose ToPose(const btTransform& t) { return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())}; }
inline bool Finite(const Pose& p) { return Finite(p.position) && Finite(p.rotation); }

}  // namespace bt::physics
