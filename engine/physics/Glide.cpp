// Splitting fast glides: how far each gliding solid body closes in on the dynamic bodies within
// its swept box, measured against their width along that line.
#include "engine/physics/Glide.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace bt::physics {

namespace {

// The dynamic bodies whose boxes meet the box k sweeps over its glide.
std::vector<Body*> NearGlide(const Body& k, btBroadphaseInterface& broadphase) {
    const btCollisionShape& shape = *k.rb->getCollisionShape();
    btVector3 lo, hi, toLo, toHi;
    shape.getAabb(ToBt(k.from), lo, hi);
    shape.getAabb(ToBt(k.to), toLo, toHi);
    lo.setMin(toLo);
    hi.setMax(toHi);
    BodyCollector<btBroadphaseAabbCallback> near;
    broadphase.aabbTest(lo, hi, near);
    return std::move(near.bodies);
}

}  // namespace

int GlideSplit(const std::vector<Body*>& order, btBroadphaseInterface& broadphase, const PhysicsSettings& s,
               int ticks) {
    if (ticks <= 0 || !(s.maxGlideCloseIn > 0.0f)) return 1;
    float parts = 1;
    for (const Body* b : order)
        if (b->inWorld && !b->dynamic && b->moving && !b->trigger)
            parts = std::max(parts, GlideParts(*b, broadphase, s));
    return int(std::min(std::ceil(parts / float(ticks)), float(std::max(1, s.maxGlideSplit))));
}

float GlideParts(const Body& k, btBroadphaseInterface& broadphase, const PhysicsSettings& s) {
    const std::vector<Body*> near = NearGlide(k, broadphase);
    btTransform identity;
    identity.setIdentity();
    btVector3 lo, hi;
    k.rb->getCollisionShape()->getAabb(identity, lo, hi);  // k's own box, in its frame

    const glm::quat turn = k.to.rotation * glm::inverse(k.from.rotation);
    const float angle = 2.0f * std::acos(std::min(1.0f, std::abs(turn.w)));
    float parts = 1;
    for (const Body* d : near) {
        if (!d->dynamic || !d->inWorld || d->nonFinite) continue;
        const btTransform& pose = d->rb->getWorldTransform();
        const glm::vec3 x = ToGlm(pose.getOrigin());
        const glm::vec3 n =
            k.from.rotation * Outward(glm::inverse(k.from.rotation) * (x - k.from.position), ToGlm(lo), ToGlm(hi));
        // How far k's surface near d closes in on it (its turn sweeps d's extent too), and d's
        // width along that line.
        const glm::vec3 moved = k.to.position + turn * (x - k.from.position) - x;
        btVector3 dLo, dHi;
        d->rb->getCollisionShape()->getAabb(identity, dLo, dHi);
        const glm::vec3 half = ToGlm(dHi - dLo) * 0.5f;
        const btMatrix3x3& axes = pose.getBasis();
        float width = 0;
        for (int i = 0; i < 3; ++i) width += 2.0f * half[i] * std::abs(glm::dot(n, ToGlm(axes.getColumn(i))));
        const float closing = std::max(0.0f, glm::dot(moved, n)) + angle * glm::length(half);
        if (width > 0) parts = std::max(parts, closing / (s.maxGlideCloseIn * width));
    }
    return parts;
}

glm::vec3 Outward(const glm::vec3& p, const glm::vec3& lo, const glm::vec3& hi) {
    const glm::vec3 away = p - glm::clamp(p, lo, hi);
    if (glm::dot(away, away) > 1e-12f) return glm::normalize(away);
    glm::vec3 n(0.0f);
    float least = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        if (hi[i] - p[i] < least) least = hi[i] - p[i], n = glm::vec3(0.0f), n[i] = 1.0f;
        if (p[i] - lo[i] < least) least = p[i] - lo[i], n = glm::vec3(0.0f), n[i] = -1.0f;
    }
    return n;
}

}  // namespace bt::physics
