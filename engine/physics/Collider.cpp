// Collider base: registration with the scene's physics world, world bounds and single-collider rays.
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace bt {

using physics::ToBt;
using physics::ToGlm;

// Joins a collider to its scene's physics world while enabled, and answers bounds and ray queries
// from the current transform rather than from the last physics step. Both queries derive a pose
// and a shape key first, then hand them to the subclass's virtual methods.
Collider::Collider() = default;

// world_, body_ and shape_ keep their null defaults; a copied world_ would make the destructor
// remove a collider that was never added.
Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger(other.isTrigger),
      raycastOnly(other.raycastOnly),
      friction(other.friction),
      restitution(other.restitution) {}

Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = scene().Physics()) w->Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

Pose Collider::WorldPose() const { return {transform().TransformPoint(LocalCenter()), transform().Rotation()}; }

// The absolute value keeps mirrored objects usable: a scale of -2 gives the same key as 2.
ShapeKey Collider::CurrentKey() const { return Key(glm::abs(transform().LossyScale())); }

bt::Bounds Collider::Bounds() const { return WorldBounds(WorldPose(), CurrentKey()); }

Rigidbody* Collider::AttachedRigidbody() const {
    if (StaticOnly()) return nullptr;
    // The nearest active body wins, starting at the collider's own object; a disabled one is
    // passed over and the search continues upward.
    for (const GameObject* o = &gameObject(); o; o = o->Parent())
        if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    // Written as a negated comparison so that NaN is rejected too, while the default infinite
    // distance passes.
    if (!IsActiveAndEnabled() || !(maxDistance > 0.0f)) return std::nullopt;
    ShapeKey key = CurrentKey();
    Pose pose = WorldPose();
    if (!physics::Finite(pose)) return std::nullopt;

    float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !physics::Finite(ray.origin)) return std::nullopt;
    glm::vec3 dir = ray.direction / length;

    // Clip the ray to the shape's box first: Bullet's ray tests lose precision on long rays.
    bt::Bounds box = WorldBounds(pose, key);
    box.Expand(0.01f);
    float enter = 0, exit = 0;
    if (!box.IntersectRaySpan(Ray{ray.origin, dir}, &enter, &exit) || enter > maxDistance) return std::nullopt;
    // Also turns an infinite maxDistance into a finite end point. With a span of 4 to 6 and
    // maxDistance 5, the cast covers 4 to 5.
    exit = std::min(exit, maxDistance);
    if (!(exit > enter)) return std::nullopt;

    std::unique_ptr<btCollisionShape> temporary;
    btCollisionShape* shape = shape_.get();
    // The stored shape may lag behind a scale change, so a mismatch is answered with a temporary
    // shape, leaving shape_ and builtKey_ alone. It must outlive the cast below.
    if (!shape || !(builtKey_ == key)) {
        temporary = BuildShape(key);
        shape = temporary.get();
        if (!shape) return std::nullopt;
    }
    btVector3 from = ToBt(ray.origin + dir * enter);
    btVector3 to = ToBt(ray.origin + dir * exit);
    btCollisionObject probe;
    probe.setCollisionShape(shape);
    probe.setWorldTransform(ToBt(pose));
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    // The GJK cast lands within a hair of curved surfaces; the default one stops millimetres short.
    result.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btTransform fromT = btTransform::getIdentity();
    btTransform toT = btTransform::getIdentity();
    fromT.setOrigin(from);
    toT.setOrigin(to);
    btCollisionWorld::rayTestSingle(fromT, toT, &probe, shape, probe.getWorldTransform(), result);
    if (!result.hasHit()) return std::nullopt;

    RaycastHit hit;
    hit.object = gameObject().Ref();
    hit.collider = const_cast<Collider*>(this);
    hit.point = ToGlm(result.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(result.m_hitNormalWorld));
    if (glm::dot(hit.normal, dir) > 0.0f) hit.normal = -hit.normal;
    // The fraction runs along the clipped segment, not the whole ray: enter 4, exit 6 and fraction
    // 0.25 give 4.5. These are world units because dir has unit length.
    hit.distance = enter + result.m_closestHitFraction * (exit - enter);
    return hit;
}

}  // namespace bt
