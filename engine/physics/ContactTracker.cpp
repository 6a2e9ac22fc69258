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

bool Before(const ContactTracker::Touch& x, const ContactTracker::Touch& y) {
    if (x.a != y.a) return x.a < y.a;
    if (x.b != y.b) return x.b < y.b;
    return x.manifold < y.manifold;
}

// Each manifold with points between two bodies, one at least stirred, in pair order. Their points
// are read only for pairs that did not touch before.
void TouchesNow(btDispatcher& dispatcher, std::vector<ContactTracker::Touch>& now) {
    now.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const Body* a = BodyOf(m->getBody0());
        const Body* b = BodyOf(m->getBody1());
        if (!a || !b || a == b || !(a->stirred || b->stirred)) continue;
        if (a->key > b->key) std::swap(a, b);
        now.push_back({a->key, b->key, i});
    }
    std::sort(now.begin(), now.end(), Before);
}

}  // namespace

std::vector<StartEvent> ContactTracker::FindStarts(btDispatcher& dispatcher, const std::vector<Body*>& order,
                                                   float touchDistance) {
    stirred_.clear();  // in key order, as `order` is
    for (Body* b : order) {
        b->stirred = b->stirred || b->Awake();
        if (b->stirred) stirred_.push_back(b->key);
    }
    auto isStirred = [&](uint64_t key) { return std::binary_search(stirred_.begin(), stirred_.end(), key); };
    TouchesNow(dispatcher, now_);

    kept_.clear();  // pairs of still bodies, as they were
    for (const PairKey& k : touching_)
        if (!isStirred(k.a) && !isStirred(k.b)) kept_.push_back(k);
    next_.clear();
    std::vector<StartEvent> starts;
    size_t old = 0;  // both lists are sorted: walk them side by side
    for (size_t i = 0; i < now_.size();) {
        const PairKey key{now_[i].a, now_[i].b};
        size_t end = i + 1;  // the pair's manifolds (several for compound bodies)
        while (end < now_.size() && now_[end].a == key.a && now_[end].b == key.b) ++end;
        while (old < touching_.size() && touching_[old] < key) ++old;
        if (old < touching_.size() && touching_[old] == key) {
            next_.push_back(key);  // still touching while it keeps any point
            i = end;
            continue;
        }
        // A new touch starts at the pair's deepest point, when that lies within the touch distance.
        const btManifoldPoint* deepest = nullptr;
        for (; i < end; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(now_[i].manifold);
            for (int p = 0; p < m->getNumContacts(); ++p)
                if (!deepest || m->getContactPoint(p).getDistance() < deepest->getDistance())
                    deepest = &m->getContactPoint(p);
        }
        if (!(deepest->getDistance() <= touchDistance)) continue;
        next_.push_back(key);
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(now_[end - 1].manifold);
        const Body* a = BodyOf(m->getBody0());
        const Body* b = BodyOf(m->getBody1());
        if (a->key > b->key) std::swap(a, b);
        starts.push_back({a->object->Ref(), b->object->Ref(),
                          (ToGlm(deepest->getPositionWorldOnA()) + ToGlm(deepest->getPositionWorldOnB())) * 0.5f});
    }
    touching_.clear();
    std::merge(kept_.begin(), kept_.end(), next_.begin(), next_.end(), std::back_inserter(touching_));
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
