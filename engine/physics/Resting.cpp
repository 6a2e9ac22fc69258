// Resting bodies: a still body becomes a fixed one for Bullet (mass 0 makes it static, so it is
// not integrated and does not merge islands) and is thawed before anything can push it.
#include "engine/physics/Resting.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Push.h"

namespace bt::physics {

namespace {

constexpr btScalar kRemovedPad = 0.05f;  // around a body that left: whoever leaned on it
constexpr btScalar kPressDepth = 0.02f;  // a resting contact this deep means a push went unseen
constexpr btScalar kPushSpeed = 0.6f;    // or one pressing it sideways by this much momentum per unit mass in a tick

using Hits = BodyCollector<btBroadphaseAabbCallback>;

void Grow(btVector3& min, btVector3& max, btScalar pad) {
    const btVector3 p(pad, pad, pad);
    min -= p;
    max += p;
}

void Aabb(const btRigidBody& rb, btScalar pad, btVector3& min, btVector3& max) {
    rb.getCollisionShape()->getAabb(rb.getWorldTransform(), min, max);
    Grow(min, max, pad);
}

}  // namespace

void Rest(Body& b) {
    btRigidBody& rb = *b.rb;
    const btVector3 zero(0, 0, 0);
    rb.setLinearVelocity(zero);
    rb.setAngularVelocity(zero);
    rb.setInterpolationLinearVelocity(zero);
    rb.setInterpolationAngularVelocity(zero);
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    rb.clearForces();
    rb.setMassProps(0, zero);  // also flags it static
    rb.updateInertiaTensor();
    rb.forceActivationState(ISLAND_SLEEPING);
    b.resting = true;
}

void Thaw(Body& b) {
    btRigidBody& rb = *b.rb;
    btVector3 inertia(0, 0, 0);
    rb.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
    rb.setMassProps(b.mass, inertia);  // clears the static flag
    rb.updateInertiaTensor();
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
    b.resting = false;
    b.stillTime = 0;
}

void Wake(Body& b) {
    if (!b.dynamic || !b.inWorld || !b.rb) return;
    if (b.resting)
        Thaw(b);
    else
        b.rb->activate(true);
}

void WakeReachable(btBroadphaseInterface& broadphase, btDispatcher& dispatcher, const std::vector<Body*>& order,
                   const PhysicsSettings& s, float dt, const btVector3& up) {
    bool anyResting = false;
    for (const Body* b : order) anyResting = anyResting || (b->inWorld && b->resting);
    if (!anyResting) return;

    // Thawed bodies and how many more links their push may travel. A turning kinematic body's
    // push travels the whole touching cluster: its boxes tell too little of where it goes.
    constexpr int kWholeCluster = 1 << 20;
    std::vector<std::pair<Body*, int>> thawed;
    auto reach = [&](const btVector3& min, const btVector3& max, int linksLeft) {
        Hits hits;
        broadphase.aabbTest(min, max, hits);
        for (Body* h : hits.bodies) {
            if (!h->inWorld || !h->resting) continue;
            Thaw(*h);
            thawed.emplace_back(h, linksLeft - 1);
        }
    };

    const btScalar wakeLinear = 2 * s.restLinearSpeed;
    const btScalar wakeAngular = 2 * s.restAngularSpeed;
    btVector3 min, max;
    for (Body* b : order) {
        if (!b->inWorld || b->trigger || b->resting) continue;
        const btRigidBody& rb = *b->rb;
        if (!b->dynamic) {
            if (!b->moving) continue;
            const btTransform& from = rb.getInterpolationWorldTransform();
            if (from.getBasis() == rb.getWorldTransform().getBasis()) {
                ThawPushedBy(rb, broadphase, dispatcher, up);
                continue;
            }
            // Swept over the tick: from the pose of the last step to the one given for this one.
            btVector3 fromMin, fromMax;
            rb.getCollisionShape()->getAabb(from, fromMin, fromMax);
            rb.getCollisionShape()->getAabb(rb.getWorldTransform(), min, max);
            min.setMin(fromMin);
            max.setMax(fromMax);
            Grow(min, max, kTouchPad);
            reach(min, max, kWholeCluster);
            continue;
        }
        if (!b->Awake()) continue;
        const btScalar v = rb.getLinearVelocity().length();
        const btScalar w = rb.getAngularVelocity().length();
        if (v <= wakeLinear && w <= wakeAngular) continue;
        Aabb(rb, 0, min, max);
        // The farthest a point of it can travel this tick, plus the touching distance.
        const btScalar radius = 0.5f * (max - min).length();
        Grow(min, max, (v + w * radius) * dt + kTouchPad);
        reach(min, max, s.restWakeLinks);
    }
    for (size_t i = 0; i < thawed.size(); ++i) {
        auto [body, linksLeft] = thawed[i];
        if (linksLeft <= 0) continue;
        Aabb(*body->rb, kTouchPad, min, max);
        reach(min, max, linksLeft);
    }
}

void UpdateRest(btDispatcher& dispatcher, const std::vector<Body*>& order, const PhysicsSettings& s, float dt,
                const btVector3& up) {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        Body* a = BodyOf(m->getBody0());
        Body* b = BodyOf(m->getBody1());
        if (!a || !b || a->resting == b->resting) continue;
        Body* resting = a->resting ? a : b;
        const Body* other = a->resting ? b : a;
        if (!other->dynamic || other->trigger || !resting->inWorld) continue;
        // Pushed sideways harder than a lean or a slide explains: a real body would have moved.
        const btScalar pushImpulse = kPushSpeed * other->mass;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            const bool sideways = std::abs(pt.m_normalWorldOnB.dot(up)) < btScalar(0.7);
            if (pt.getDistance() < -kPressDepth || (sideways && pt.getAppliedImpulse() > pushImpulse)) {
                Thaw(*resting);
                break;
            }
        }
    }
    if (!(s.restSeconds > 0)) return;
    const btScalar linear2 = s.restLinearSpeed * s.restLinearSpeed;
    const btScalar angular2 = s.restAngularSpeed * s.restAngularSpeed;
    for (Body* b : order) {
        if (!b->inWorld || !b->dynamic || b->resting) continue;
        const btRigidBody& rb = *b->rb;
        if (rb.getActivationState() == ISLAND_SLEEPING) {
            b->stillTime = 0;
            continue;
        }
        if (rb.getLinearVelocity().length2() < linear2 && rb.getAngularVelocity().length2() < angular2)
            b->stillTime += dt;
        else
            b->stillTime = 0;
        if (b->stillTime >= s.restSeconds) Rest(*b);
    }
}

btVector3 UpOf(const btVector3& gravity) { return gravity.length2() > 0 ? -gravity.normalized() : btVector3(0, 1, 0); }

void WakeAround(btBroadphaseInterface& broadphase, const Body& b) {
    if (!b.inWorld || !b.rb || !b.rb->getBroadphaseHandle()) return;
    const btBroadphaseProxy& proxy = *b.rb->getBroadphaseHandle();
    btVector3 min = proxy.m_aabbMin, max = proxy.m_aabbMax;
    Grow(min, max, kRemovedPad);
    Hits hits;
    broadphase.aabbTest(min, max, hits);
    for (Body* h : hits.bodies)
        if (h != &b && h->dynamic && h->inWorld && !h->Awake()) Wake(*h);
}

}  // namespace bt::physics
