#include "engine/physics/Dispatcher.h"

namespace bt::physics {
namespace {

// How far ahead each stage reads: the pair's proxies and algorithm first, then the objects the
// proxies name, then the shapes the objects hold.
constexpr int kProxiesAhead = 12;
constexpr int kObjectsAhead = 8;
constexpr int kShapesAhead = 4;

inline void Prefetch(const void* p) { __builtin_prefetch(p, 0, 3); }

// The parts of a collision object the near callback and the contact algorithms read: the pose at
// its start, the shape pointer, flags and activation state further on.
inline void PrefetchObject(const btCollisionObject* o) {
    const char* base = reinterpret_cast<const char*>(o);
    for (int line = 0; line < 5; ++line) Prefetch(base + 64 * line);
}

inline const btCollisionObject* ObjectOf(const btBroadphaseProxy* p) {
    return static_cast<const btCollisionObject*>(p->m_clientObject);
}

}  // namespace

void Dispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                           btDispatcher* dispatcher) {
    if (info.m_deterministicOverlappingPairs) {
        btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
        return;
    }
    btBroadphasePairArray& pairs = pairCache->getOverlappingPairArray();
    const btNearCallback near = getNearCallback();
    const int count = pairs.size();
    for (int i = 0; i < count; ++i) {
        if (i + kProxiesAhead < count) {
            const btBroadphasePair& p = pairs[i + kProxiesAhead];
            Prefetch(p.m_pProxy0);
            Prefetch(p.m_pProxy1);
            if (p.m_algorithm) {  // its fields may straddle two lines
                Prefetch(p.m_algorithm);
                Prefetch(reinterpret_cast<const char*>(p.m_algorithm) + 63);
            }
        }
        if (i + kObjectsAhead < count) {
            const btBroadphasePair& p = pairs[i + kObjectsAhead];
            PrefetchObject(ObjectOf(p.m_pProxy0));
            PrefetchObject(ObjectOf(p.m_pProxy1));
        }
        if (i + kShapesAhead < count) {
            const btBroadphasePair& p = pairs[i + kShapesAhead];
            Prefetch(ObjectOf(p.m_pProxy0)->getCollisionShape());
            Prefetch(ObjectOf(p.m_pProxy1)->getCollisionShape());
        }
        near(pairs[i], *this, info);
    }
}

}  // namespace bt::physics
