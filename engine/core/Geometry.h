// Small geometric value types shared by the camera, physics queries and picking: a ray and an
// axis-aligned box. Header-only; all maths in single precision like the rest of the engine.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

namespace bt {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length when built by the camera

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Axis-aligned box stored by its corners; min <= max on every axis for a valid box.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    static Bounds FromCenterSize(const glm::vec3& center, const glm::vec3& size) {
        return Bounds{center - size * 0.5f, center + size * 0.5f};
    }

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }

    // Inclusive of the faces, so a point on the surface is inside.
    bool Contains(const glm::vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }

    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }

    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }

    // Grows every face outward by amount (inward when negative).
    void Expand(float amount) {
        min -= glm::vec3(amount);
        max += glm::vec3(amount);
    }

    // Slab method. A ray starting inside (or on the surface) hits at distance 0; only hits in
    // front of the origin count. The direction need not be normalised: the distance is then in
    // units of its length.
    bool IntersectRay(const Ray& ray, float* distance = nullptr) const {
        float exit = 0.0f;
        return IntersectRaySpan(ray, distance, &exit);
    }

    // The same, giving the stretch of the ray inside the box: [*enter, *exit] with enter >= 0.
    bool IntersectRaySpan(const Ray& ray, float* enter, float* exit) const {
        float tNear = 0.0f;
        float tFar = std::numeric_limits<float>::infinity();
        for (int axis = 0; axis < 3; ++axis) {
            const float o = ray.origin[axis];
            const float d = ray.direction[axis];
            if (std::abs(d) < 1e-12f) {
                // Parallel to this slab: either always inside it or never.
                if (o < min[axis] || o > max[axis]) return false;
                continue;
            }
            float t0 = (min[axis] - o) / d;
            float t1 = (max[axis] - o) / d;
            if (t0 > t1) std::swap(t0, t1);
            tNear = std::max(tNear, t0);
            tFar = std::min(tFar, t1);
            if (tNear > tFar) return false;
        }
        if (enter) *enter = tNear;
        if (exit) *exit = tFar;
        return true;
    }
};

}  // namespace bt
