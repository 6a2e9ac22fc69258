// Collision starts, for the physics sources only. After each tick the contact manifolds are
// compared with the pairs that touched before, keyed by the bodies' stable keys (never by pointer
// order, which would make the events differ from run to run).
//
// A pair starts touching when a contact point comes within the touch distance, and stays touching
// while its manifold keeps any point, so a resting body's jitter never reports twice. Only pairs
// with a stirred body (awake or gliding during the tick) can change; the others keep what they had.
#pragma once

#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/physics/Body.h"

namespace bt {
class Scene;
}

namespace bt::physics {

struct PairKey {
    uint64_t a = 0, b = 0;  // a < b
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

struct StartEvent {
    ObjectRef a, b;  // a has the lower key
    glm::vec3 point{0.0f};
};

class ContactTracker {
public:
    // Bodies came, went or were moved by hand: every pair may have changed.
    void Stir() { fresh_ = true; }
    bool Fresh() const { return fresh_; }

    // Pairs touching after this tick that did not before, in pair order. Marks every awake body
    // of order (in key order) as stirred.
    std::vector<StartEvent> FindStarts(btDispatcher& dispatcher, const std::vector<Body*>& order, float touchDistance);

    // Pairs with a side for which gone(key) holds are over.
    template <class Gone>
    void ForgetIf(const Gone& gone) {
        std::erase_if(touching_, [&](const PairKey& k) { return gone(k.a) || gone(k.b); });
    }

    const std::vector<PairKey>& Touching() const { return touching_; }

    // A manifold with points after a tick, by its pair (lower key first) and its index.
    struct Touch {
        uint64_t a = 0, b = 0;
        int manifold = 0;
    };

private:
    std::vector<PairKey> touching_;  // sorted
    bool fresh_ = true;
    // Kept between ticks for their capacity.
    std::vector<uint64_t> stirred_;
    std::vector<Touch> now_;
    std::vector<PairKey> kept_, next_;
};

// Tells both objects of each start, lower key first. Handlers may destroy or create objects, or
// even clear the scene: each side is looked up again before its call, and a pair with a side
// marked for destruction says nothing more.
void DeliverStarts(Scene& scene, const std::vector<StartEvent>& starts);

}  // namespace bt::physics
