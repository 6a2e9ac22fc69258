// Bullet's collision dispatcher with the pair walk reading ahead, for the physics sources only. In
// a heap the narrow phase is bound by memory more than by arithmetic: each overlapping pair leads
// through its proxies to two collision objects, their shapes and the pair's algorithm, scattered
// over the heap, and the walk used to stall on each in turn. This one asks for them a few pairs
// early.
#pragma once

#include <btBulletCollisionCommon.h>

namespace bt::physics {

class Dispatcher final : public btCollisionDispatcher {
public:
    explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}

    // The pairs in the cache's order, as Bullet's own walk goes; the near callback never removes a
    // pair, so the walk removes none either.
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
};

}  // namespace bt::physics
