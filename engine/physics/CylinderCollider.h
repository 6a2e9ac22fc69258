// A cylinder collider, for discs as much as for posts: a disc is a thin cylinder along its axis.
// Bullet's cylinder keeps its margin at a tenth of the smallest half-extent, which thin discs need.
#pragma once

#include "engine/physics/Collider.h"

namespace bt {

class CylinderCollider : public Cloneable<CylinderCollider, Collider> {
public:
    glm::vec3 center{0.0f};  // object local space
    float radius = 0.5f;     // scaled by the larger of the two scales across the axis
    float height = 1.0f;     // full length along the axis, scaled by the scale along it
    int axis = 1;            // 0 = local x, 1 = local y, 2 = local z

    glm::vec3 LocalCenter() const override { return center; }

protected:
    ShapeKey Key(const glm::vec3& scale) const override;
    std::unique_ptr<btCollisionShape> BuildShape(const ShapeKey& key) const override;
    bt::Bounds WorldBounds(const Pose& pose, const ShapeKey& key) const override;
    float Thickness(const ShapeKey& key) const override;
};

}  // namespace bt
