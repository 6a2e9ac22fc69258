// Colliders give a scene object a shape for contacts, triggers and rays. A collider under an
// object with a Rigidbody (itself or an ancestor) moves with that body as part of one compound
// shape; one with no Rigidbody above it is static, and follows its transform when that moves.
// A trigger under a body that also has solid colliders cannot share its Bullet body, so it is a
// body of its own that follows its transform (a frame behind the body it rides on).
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/Geometry.h"

class btCollisionShape;

namespace bt {

class Collider;
class PhysicsWorld;
class Rigidbody;
namespace physics {
struct Body;
class BodyRegistry;
}  // namespace physics

struct RaycastHit {
    ObjectRef object;              // the object of the collider hit
    Collider* collider = nullptr;  // the collider hit; check `object` before keeping it past the frame
    glm::vec3 point{0.0f};         // world space
    glm::vec3 normal{0.0f};        // unit length, facing the ray
    float distance = 0.0f;         // from the ray's origin, world units
};

// What a collider's shape is built from, the object's scale already applied. When it changes the
// shape is rebuilt at the next physics Step.
struct ShapeKey {
    int kind = 0;
    glm::vec3 dims{0.0f};
    int axis = 1;
    uint64_t revision = 0;
    bool operator==(const ShapeKey& o) const {
        return kind == o.kind && dims == o.dims && axis == o.axis && revision == o.revision;
    }
};

class Collider : public Component {
public:
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    Collider();
    Collider(const Collider& other);  // settings only: a copy gets its own shape and body
    ~Collider() override;

    bool isTrigger = false;            // reports contacts, never pushes nor is pushed
    bool raycastOnly = false;          // found by rays only: touches nothing and reports nothing
    std::optional<float> friction;     // overrides the body's friction when set
    std::optional<float> restitution;  // overrides the body's bounciness when set

    // World axis-aligned box of the shape, from the object's current transform.
    bt::Bounds Bounds() const;
    // The nearest hit of a ray on this collider alone, within maxDistance (world units).
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kNoLimit) const;
    // The body this collider moves with, or null for a static collider.
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // The shape's center in the object's local space.
    virtual glm::vec3 LocalCenter() const { return glm::vec3(0.0f); }
    // The collider's frame in world space: its center, with the object's rotation.
    Pose WorldPose() const;
    ShapeKey CurrentKey() const;

protected:
    // The shape interface, in the collider's own frame (its center at the origin).
    virtual ShapeKey Key(const glm::vec3& scale) const = 0;
    // Null when the collider cannot have a shape (logged); it then takes no part.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const ShapeKey& key) const = 0;
    virtual bt::Bounds WorldBounds(const Pose& pose, const ShapeKey& key) const = 0;
    virtual float Thickness(const ShapeKey& key) const = 0;  // smallest extent, for CCD
    virtual bool StaticOnly() const { return false; }        // never part of a moving body

private:
    friend class physics::BodyRegistry;
    PhysicsWorld* world_ = nullptr;
    physics::Body* body_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;  // built for builtKey_; null when that failed
    ShapeKey builtKey_;
    bool shapeTried_ = false;
};

}  // namespace bt
