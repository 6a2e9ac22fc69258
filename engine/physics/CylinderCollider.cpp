// Cylinder collider shape, bounds and thickness. Bullet has one cylinder class per axis.
#include "engine/physics/CylinderCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"

namespace bt {

namespace {
constexpr float kMinDimension = 0.0005f;
}

// The radius takes the larger cross-axis scale, so uneven scaling still gives a round cylinder:
// radius 0.5, height 1, y axis and scale (2, 3, 4) give dims (2, 1.5, 0).
ShapeKey CylinderCollider::Key(const glm::vec3& scale) const {
    int a = axis >= 0 && axis <= 2 ? axis : 1;
    float radial = glm::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    // The axis goes in as set, even out of range, so that BuildShape can report it.
    return {2, glm::vec3(std::fabs(radius) * radial, std::fabs(height) * 0.5f * scale[a], 0.0f), axis, 0};
}

std::unique_ptr<btCollisionShape> CylinderCollider::BuildShape(const ShapeKey& key) const {
    float r = key.dims.x;
    float half = key.dims.y;
    int a = key.axis;
    if (a < 0 || a > 2) {
        scene().log().Error("CylinderCollider on '" + gameObject().name + "' has axis " + std::to_string(a) +
                            "; using the y axis");
        a = 1;
    }
    // Infinity would pass through fmax, so non-finite sizes are replaced outright and finite ones
    // only raised to the minimum.
    if (!std::isfinite(r) || !std::isfinite(half) || r < kMinDimension || half < kMinDimension) {
        scene().log().Error("CylinderCollider on '" + gameObject().name + "' has no volume; using a tiny cylinder");
        r = std::isfinite(r) ? std::fmax(r, kMinDimension) : kMinDimension;
        half = std::isfinite(half) ? std::fmax(half, kMinDimension) : kMinDimension;
    }
    // The constructors cap the margin at a tenth of the smallest half-extent; keep that.
    switch (a) {
        case 0:
            return std::make_unique<btCylinderShapeX>(btVector3(half, r, r));
        case 2:
            return std::make_unique<btCylinderShapeZ>(btVector3(r, r, half));
        default:
            return std::make_unique<btCylinderShape>(btVector3(r, half, r));
    }
}

bt::Bounds CylinderCollider::WorldBounds(const Pose& pose, const ShapeKey& key) const {
    int a = key.axis >= 0 && key.axis <= 2 ? key.axis : 1;
    glm::vec3 local(0.0f);
    local[a] = 1.0f;
    glm::vec3 u = glm::normalize(pose.rotation * local);
    glm::vec3 extent;
    // Along each world axis the half length adds its projection and the round face its radius
    // times the sine: radius 2, half length 0.5 and u = (0.6, 0.8, 0) give (1.9, 1.6, 2). The fmax
    // stops rounding in u from putting a negative under the root.
    for (int i = 0; i < 3; ++i)
        extent[i] = std::fabs(u[i]) * key.dims.y + key.dims.x * std::sqrt(std::fmax(0.0f, 1.0f - u[i] * u[i]));
    return {pose.position - extent, pose.position + extent};
}

// Both dims are halves, hence the doubling.
float CylinderCollider::Thickness(const ShapeKey& key) const { return 2.0f * glm::min(key.dims.x, key.dims.y); }

}  // namespace bt
