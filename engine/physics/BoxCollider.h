// A box collider: floors, walls, trigger volumes and ray targets.
#pragma once

#include "engine/physics/Collider.h"

namespace bt {

class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    glm::vec3 center{0.0f};  // object local space
    glm::vec3 size{1.0f};    // full edge lengths, object local space (scaled by the transform)

    glm::vec3 LocalCenter() const override { return center; }

protected:
    ShapeKey Key(const glm::vec3& scale) const override;
    std::unique_ptr<btCollisionShape> BuildShape(const ShapeKey& key) const override;
    bt::Bounds WorldBounds(const Pose& pose, const ShapeKey& key) const override;
    float Thickness(const ShapeKey& key) const override;
};

}  // namespace bt
