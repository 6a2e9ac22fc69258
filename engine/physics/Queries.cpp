// Ray, box and count queries over a world's bodies. Rays take the broadphase's candidates in key
// order and ask each collider for its exact hit, so ties go the same way in every run.
#include "engine/physics/Queries.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace bt::physics {

namespace {

// Collects the bodies whose boxes a ray crosses; the exact test is each collider's own.
struct RayCandidates : BodyCollector<btBroadphaseRayCallback> {
    // The two points must differ, since the direction is their normalized difference.
    RayCandidates(const btVector3& from, const btVector3& to) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along gets a huge inverse instead of a division by
            // zero. The sign picks which box face the ray meets first: a component of -0.5 gives
            // inverse -2 and sign 1.
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        // The segment projected on its own unit direction is its length, so boxes beyond the end
        // point are not reported.
        m_lambda_max = dir.dot(to - from);
    }
};

}  // namespace

std::optional<RaycastHit> NearestHit(btBroadphaseInterface& broadphase, const Ray& unitRay, float limit,
                                     bool includeTriggers) {
    const btVector3 from = ToBt(unitRay.origin);
    const btVector3 to = ToBt(unitRay.origin + unitRay.direction * limit);
    RayCandidates candidates(from, to);
    broadphase.rayTest(from, to, candidates);
    std::vector<Body*>& bodies = candidates.bodies;
    std::sort(bodies.begin(), bodies.end(), [](const Body* x, const Body* y) { return x->key < y->key; });
    // Unique drops only neighbouring duplicates, so it depends on the sort above.
    bodies.erase(std::unique(bodies.begin(), bodies.end()), bodies.end());

    std::optional<RaycastHit> best;
    for (const Body* b : bodies) {
        if (!b->inWorld || b->object->MarkedForDestroy()) continue;
        for (const Member& m : b->members) {
            if (m.trigger && !includeTriggers) continue;
            // A collider may sit on another object than its body's, so its own mark is tested too.
            if (m.collider->gameObject().MarkedForDestroy()) continue;
            auto hit = m.collider->Raycast(unitRay, limit);
            // Strictly nearer wins: with hits at 3.0 on keys 4 and 9, key 4 stays.
            if (hit && (!best || hit->distance < best->distance)) best = hit;
        }
    }
    return best;
}

std::vector<Rigidbody*> BodiesOutside(const BodyMap& bodies, const Bounds& box) {
    std::vector<Rigidbody*> out;
    for (auto& [key, b] : bodies) {
        if (!b->dynamic || !b->rigidbody) continue;
        // The flag is tested first, so a body gone bad is listed even out of the world, and its
        // position is not read.
        if (b->nonFinite || (b->inWorld && !box.Contains(ToGlm(b->rb->getWorldTransform().getOrigin()))))
            out.push_back(b->rigidbody);
    }
    return out;
}

// Does not ask whether the body is dynamic, unlike BodiesOutside.
std::vector<Rigidbody*> NonFiniteBodies(const BodyMap& bodies) {
    std::vector<Rigidbody*> out;
    for (auto& [key, b] : bodies)
        if (b->nonFinite && b->rigidbody) out.push_back(b->rigidbody);
    return out;
}

// Adds to what s already holds, so the caller must start from zeroed counts.
void CountBodies(const BodyMap& bodies, PhysicsStats& s) {
    for (auto& [key, b] : bodies) {
        if (!b->inWorld) continue;
        ++s.bodies;
        if (!b->dynamic) continue;
        ++s.dynamicBodies;
        // Rest also forces ISLAND_SLEEPING, so resting is asked first. Bodies that Bullet put to
        // sleep enter neither count: 10 dynamic, 4 resting and 5 awake leave 1 asleep.
        if (b->resting)
            ++s.restingBodies;
        else if (b->rb->getActivationState() != ISLAND_SLEEPING)
            ++s.awakeBodies;
    }
}

}  // namespace bt::physics
