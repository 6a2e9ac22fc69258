// Transform maths on glm: world values walk up the parent chain.
#include "engine/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace bt {

// Converts between Euler angles and quaternions and derives world placement from local values.
// Nothing is cached: each world read walks the parent chain again, and world setters convert
// through the parent's current placement, storing only local values. A later parent change
// therefore moves its children too.
glm::quat QuatFromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
    // R = Ry * Rx * Rz; read the angles back from the rotation matrix.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
    // In Ry * Rx * Rz this element is -sin(x), so x comes from it alone.
    float sx = -at(1, 2);
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {  // gimbal lock: fold z into y
        // At x = ±90 degrees y and z turn about the same axis, so only their combination survives:
        // (90, 50, 20) reads back as (90, 30, 0).
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.0f);
        if (w < 0) w += 360.0f;
        // Adding 360 to a tiny negative angle can round to exactly 360, which must become 0.
        if (w >= 360.0f) w -= 360.0f;
        return w;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

Transform* Transform::Parent() const {
    GameObject* p = owner_->Parent();
    return p ? &p->transform() : nullptr;
}

// Points are scaled first, then rotated, then moved.
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 m = LocalMatrix();
    for (Transform* p = Parent(); p; p = p->Parent()) m = p->LocalMatrix() * m;
    return m;
}

glm::vec3 Transform::Position() const {
    Transform* p = Parent();
    return p ? glm::vec3(p->LocalToWorld() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

// Needs nonzero scale on every ancestor, or the parent matrix has no inverse.
void Transform::SetPosition(const glm::vec3& world) {
    Transform* p = Parent();
    localPosition = p ? glm::vec3(p->WorldToLocal() * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::Rotation() const {
    glm::quat q = localRotation;
    for (Transform* p = Parent(); p; p = p->Parent()) q = p->localRotation * q;
    return q;
}

void Transform::SetRotation(const glm::quat& world) {
    Transform* p = Parent();
    // With the parent at 90 degrees about y, a world 120 stores a local 30.
    localRotation = p ? glm::inverse(p->Rotation()) * world : world;
}

// Multiplies per axis and ignores rotation, so it is inexact when a rotated child sits under a
// non-uniform scale.
glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = localScale;
    for (Transform* p = Parent(); p; p = p->Parent()) s *= p->localScale;
    return s;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

// The axis must not be zero length, as it is normalized. Turning (1, 0, 0) by 90 degrees about y
// through the origin gives (0, 0, -1).
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

}  // namespace bt
