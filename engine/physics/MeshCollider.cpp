// Triangle-mesh collider: a BVH mesh shape that owns its triangles, bounds from the vertices.
#include "engine/physics/MeshCollider.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"

namespace bt {

namespace {

// The BVH shape points at its triangles; keep them alive exactly as long as the shape.
struct MeshStore {
    std::unique_ptr<btTriangleMesh> mesh;
};
// MeshStore comes first among the bases because bases are built in that order and destroyed in
// reverse: the triangles exist before Bullet builds its tree from mesh.get(), and they outlive the
// shape that points at them.
struct OwnedMeshShape : MeshStore, btBvhTriangleMeshShape {
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
        : MeshStore{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

}  // namespace

template <class F>
void MeshCollider::ForEachTriangle(const F& visit) const {
    if (indices.empty()) {
        // Leftover vertices short of a full triple are ignored: with 8 vertices the loop visits
        // 0-2 and 3-5 and stops at i = 6.
        for (size_t i = 0; i + 2 < vertices.size(); i += 3) visit(vertices[i], vertices[i + 1], vertices[i + 2]);
        return;
    }
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        visit(vertices[a], vertices[b], vertices[c]);
    }
}

ShapeKey MeshCollider::Key(const glm::vec3& scale) const {
    // The revision sits above the counts, so one Refresh adds 1 << 40 and changes the key even
    // when an edit keeps both counts the same.
    uint64_t contents = (revision_ << 40) ^ (uint64_t(vertices.size()) << 20) ^ uint64_t(indices.size());
    return {3, scale, 0, contents};
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const ShapeKey& key) const {
    auto mesh = std::make_unique<btTriangleMesh>();
    ForEachTriangle([&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        glm::vec3 pa = a * key.dims, pb = b * key.dims, pc = c * key.dims;
        // Checked after scaling, so a finite vertex that overflows under a large scale is caught
        // too.
        if (!physics::Finite(pa) || !physics::Finite(pb) || !physics::Finite(pc)) return;
        mesh->addTriangle(physics::ToBt(pa), physics::ToBt(pb), physics::ToBt(pc));
    });
    // Integer division drops an incomplete last triple just as ForEachTriangle does: 10 indices
    // expect 3 triangles, and the odd index is not reported as left out.
    size_t expected = (indices.empty() ? vertices.size() : indices.size()) / 3;
    size_t built = size_t(mesh->getNumTriangles());
    if (built != expected)
        scene().log().Error("MeshCollider on '" + gameObject().name + "': " + std::to_string(expected - built) +
                            " triangles with bad indices or coordinates were left out");
    if (built == 0) {
        scene().log().Error("MeshCollider on '" + gameObject().name + "' has no triangles");
        return nullptr;  // Bullet cannot build a tree over nothing; the collider takes no part
    }
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

bt::Bounds MeshCollider::WorldBounds(const Pose& pose, const ShapeKey& key) const {
    bool any = false;
    bt::Bounds box{pose.position, pose.position};
    ForEachTriangle([&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        for (const glm::vec3* v : {&a, &b, &c}) {
            glm::vec3 w = pose.position + pose.rotation * (*v * key.dims);
            if (!physics::Finite(w)) continue;
            // The first finite vertex replaces the starting box, which would otherwise stretch the
            // bounds to the pose's position; that point-sized box remains only when no vertex
            // qualifies.
            if (!any) box = {w, w};
            box.Encapsulate(w);
            any = true;
        }
    });
    return box;
}

float MeshCollider::Thickness(const ShapeKey&) const { return std::numeric_limits<float>::infinity(); }

}  // namespace bt
