// A triangle-mesh collider for static scenery (trough lips, sloped parts of the cabinet). It never
// joins a moving body; under a dynamic Rigidbody it stays a separate body that follows its transform.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace bt {

class MeshCollider : public Cloneable<MeshCollider, Collider> {
public:
    std::vector<glm::vec3> vertices;  // object local space
    std::vector<uint32_t> indices;    // three per triangle; empty: vertices taken three at a time

    // After editing vertices or indices in place on an enabled collider (a changed count is seen).
    void Refresh() { ++revision_; }

protected:
    ShapeKey Key(const glm::vec3& scale) const override;
    std::unique_ptr<btCollisionShape> BuildShape(const ShapeKey& key) const override;
    bt::Bounds WorldBounds(const Pose& pose, const ShapeKey& key) const override;
    float Thickness(const ShapeKey& key) const override;
    bool StaticOnly() const override { return true; }

private:
    template <class F>
    void ForEachTriangle(const F& visit) const;  // skips triangles with indices out of range
    uint64_t revision_ = 0;
};

}  // namespace bt
