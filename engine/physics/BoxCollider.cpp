// Box collider shape, bounds and thickness.
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"

namespace bt {

namespace {
constexpr float kMinHalfExtent = 0.0005f;  // Bullet needs a real volume
}

// Half extents with scale applied; a negative size counts as positive, so size (2, -4, 6) at scale
// 1 gives (1, 2, 3).
ShapeKey BoxCollider::Key(const glm::vec3& scale) const { return {1, glm::abs(size) * 0.5f * scale, 0, 0}; }

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const ShapeKey& key) const {
    glm::vec3 half = key.dims;
    // The finite test is needed because NaN compares false and would slip past lessThan.
    if (!physics::Finite(half) || glm::any(glm::lessThan(half, glm::vec3(kMinHalfExtent)))) {
        scene().log().Error("BoxCollider on '" + gameObject().name + "' has no volume; using a tiny box");
        // A flat box keeps its good axes, (1, 0, 2) becoming (1, 0.0005, 2), while one non-finite
        // axis shrinks all three.
        half = glm::max(physics::Finite(half) ? half : glm::vec3(0.0f), glm::vec3(kMinHalfExtent));
    }
    return std::make_unique<btBoxShape>(physics::ToBt(half));
}

bt::Bounds BoxCollider::WorldBounds(const Pose& pose, const ShapeKey& key) const {
    glm::mat3 r = glm::mat3_cast(pose.rotation);
    glm::vec3 extent(0.0f);
    // Summing absolute rotated half axes encloses every corner: half extents of 1 turned 45
    // degrees about z reach about 1.414 in x and y.
    for (int col = 0; col < 3; ++col) extent += glm::abs(r[col]) * key.dims[col];
    return {pose.position - extent, pose.position + extent};
}

float BoxCollider::Thickness(const ShapeKey& key) const {
    return 2.0f * glm::min(key.dims.x, glm::min(key.dims.y, key.dims.z));
}

}  // namespace bt
