// Collision starts by manifold diffs: the pairs touching now, merged with the untouched ones kept
// from the tick before.
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"

namespace bt::physics {

namespace {

// A touching pair of bodies after a tick, lower key first, at its deepest point.
struct Touch {
    uint64_t a = 0, b = 0;
    float distance = 0;
    glm::vec3 point{0.0f};
    Body* bodyA = nullptr;
    Body* bodyB = nullptr;
    bool operator<(const Touch& o) const {
        if (a != o.a) return a < o.a;
        if (b != o.b) return b < o.b;
        return distance < o.distance;
    }
};

// The deepest point of each manifold with points between two bodies, one at least stirred.
std::vector<Touch> TouchesNow(btDispatcher& dispatcher) {
    std::vector<Touch> now;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        Body* a = BodyOf(m->getBody0());
        Body* b = BodyOf(m->getBody1());
        if (!a || !b || a == b || !(a->stirred || b->stirred)) continue;
        int best = 0;
        for (int p = 1; p < points; ++p)
            if (m->getContactPoint(p).getDistance() < m->getContactPoint(best).getDistance()) best = p;
        const btManifoldPoint& pt = m->getContactPoint(best);
        if (a->key > b->key) std::swap(a, b);
        Touch t;
        t.a = a->key;
        t.b = b->key;
        t.bodyA = a;
        t.bodyB = b;
        t.distance = pt.getDistance();
        t.point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
        now.push_back(t);
    }
    std::sort(now.begin(), now.end());
    return now;
}

}  // namespace

std::vector<StartEvent> ContactTracker::FindStarts(btDispatcher& dispatcher, const std::vector<Body*>& order,
                                                   float touchDistance) {
    std::vector<uint64_t> stirred;  // in key order, as `order` is
    for (Body* b : order) {
        b->stirred = b->stirred || b->Awake();
        if (b->stirred) stirred.push_back(b->key);
    }
    auto isStirred = [&](uint64_t key) { return std::binary_search(stirred.begin(), stirred.end(), key); };
    const std::vector<Touch> now = TouchesNow(dispatcher);

    std::vector<PairKey> kept;  // pairs of still bodies, as they were
    for (const PairKey& k : touching_)
        if (!isStirred(k.a) && !isStirred(k.b)) kept.push_back(k);
    std::vector<PairKey> next;
    std::vector<StartEvent> starts;
    next.reserve(now.size());
    size_t old = 0;  // both lists are sorted: walk them side by side
    for (size_t i = 0; i < now.size(); ++i) {
        const Touch& t = now[i];
        if (i > 0 && now[i - 1].a == t.a && now[i - 1].b == t.b) continue;  // first is the deepest
        const PairKey key{t.a, t.b};
        while (old < touching_.size() && touching_[old] < key) ++old;
        const bool was = old < touching_.size() && touching_[old] == key;
        if (!was && !(t.distance <= touchDistance)) continue;
        next.push_back(key);
        if (!was) starts.push_back({t.bodyA->object->Ref(), t.bodyB->object->Ref(), t.point});
    }
    touching_.clear();
    std::merge(kept.begin(), kept.end(), next.begin(), next.end(), std::back_inserter(touching_));
    fresh_ = false;
    return starts;
}

void DeliverStarts(Scene& scene, const std::vector<StartEvent>& starts) {
    for (const StartEvent& e : starts) {
        for (int side = 0; side < 2; ++side) {
            GameObject* self = scene.Get(side == 0 ? e.a : e.b);
            GameObject* other = scene.Get(side == 0 ? e.b : e.a);
            if (!self || !other || self->MarkedForDestroy() || other->MarkedForDestroy()) break;
            scene.DeliverCollision(*self, Collision{other->Ref(), e.point});
        }
    }
}

}  // namespace bt::physics
