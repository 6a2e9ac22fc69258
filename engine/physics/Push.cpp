// What a gliding kinematic body pushes: its own box against the boxes in reach, then what touches
// the pushed bodies, breadth first in manifold order (so the same bodies thaw in every run).
#include "engine/physics/Push.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/physics/Resting.h"

namespace bt::physics {

namespace {

// The interval of a box along axis, read so that the motion runs toward larger values.
struct Span {
    btScalar lo, hi;
};
Span Along(const btVector3& min, const btVector3& max, int axis, btScalar sign) {
    return sign > 0 ? Span{min[axis], max[axis]} : Span{-max[axis], -min[axis]};
}

// The span of a body's shape along a world axis: its box made exact there by the support points of
// its convex parts (a tilted disc's box reaches well beyond its rim).
void ExactAlong(const btCollisionShape& shape, const btTransform& pose, int axis, btScalar& lo, btScalar& hi) {
    if (shape.isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        lo = BT_LARGE_FLOAT;
        hi = -BT_LARGE_FLOAT;
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            btScalar childLo, childHi;
            ExactAlong(*compound.getChildShape(i), pose * compound.getChildTransform(i), axis, childLo, childHi);
            lo = std::min(lo, childLo);
            hi = std::max(hi, childHi);
        }
        return;
    }
    if (!shape.isConvex()) return;  // keeps the box's span
    const auto& convex = static_cast<const btConvexShape&>(shape);
    btVector3 dir(0, 0, 0);
    dir[axis] = 1;
    const btVector3 local = dir * pose.getBasis();  // the axis in the shape's frame
    hi = (pose * convex.localGetSupportingVertex(local))[axis];
    lo = (pose * convex.localGetSupportingVertex(-local))[axis];
}

bool Touch(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin, const btVector3& bMax) {
    for (int i = 0; i < 3; ++i)
        if (bMin[i] > aMax[i] + kTouchPad || aMin[i] > bMax[i] + kTouchPad) return false;
    return true;
}

// The manifolds of each movable body with another one, in the dispatcher's order.
using Contacts = std::unordered_map<const Body*, std::vector<const btPersistentManifold*>>;
bool Movable(const Body* b) { return b && b->dynamic && b->inWorld && !b->trigger; }
Contacts DynamicContacts(btDispatcher& dispatcher) {
    Contacts contacts;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const Body* a = BodyOf(m->getBody0());
        const Body* b = BodyOf(m->getBody1());
        if (!Movable(a) || !Movable(b) || m->getNumContacts() == 0) continue;
        contacts[a].push_back(m);
        contacts[b].push_back(m);
    }
    return contacts;
}

// Thaws the whole touching cluster of the pushed bodies, breadth first: a push that really moves
// a row travels through everything pressed against it (judging rows one by one by contact
// direction stopped short and jammed the pile), and an awake row passes it on too.
void ThawCluster(std::vector<const Body*>& pushed, std::unordered_set<const Body*>& seen, const Contacts& contacts) {
    for (size_t i = 0; i < pushed.size(); ++i) {
        auto it = contacts.find(pushed[i]);
        if (it == contacts.end()) continue;
        for (const btPersistentManifold* m : it->second) {
            Body* other = BodyOf(BodyOf(m->getBody0()) == pushed[i] ? m->getBody1() : m->getBody0());
            if (!seen.insert(other).second) continue;
            if (other->resting) Thaw(*other);
            pushed.push_back(other);
        }
    }
}

}  // namespace

Meet MeetBox(const btVector3& fromMin, const btVector3& fromMax, const btVector3& toMin, const btVector3& toMax,
             const btVector3& min, const btVector3& max, const btVector3& up) {
    const bool touchesTo = Touch(toMin, toMax, min, max);
    const bool touchedFrom = Touch(fromMin, fromMax, min, max);
    if (!touchesTo && !touchedFrom) return Meet::None;
    const btVector3 motion = (toMin + toMax - fromMin - fromMax) * btScalar(0.5);
    const int axis = motion.absolute().maxAxis();
    const btScalar sign = motion[axis] >= 0 ? 1 : -1;
    if (std::abs(motion[axis]) < btScalar(0.7) * motion.length()) return Meet::Carries;  // no clear way ahead
    const Span from = Along(fromMin, fromMax, axis, sign), to = Along(toMin, toMax, axis, sign);
    const Span body = Along(min, max, axis, sign);
    const btScalar half = btScalar(0.5) * (body.hi - body.lo);
    if (body.lo >= from.hi - half)  // ahead
        return touchesTo && to.hi - body.lo > kPushDepth ? Meet::Pushes : Meet::None;
    if (body.hi <= from.lo + half)  // behind: left, unless it lay on top and loses its support
        return touchedFrom && -sign * up[axis] > btScalar(0.7) ? Meet::Carries : Meet::None;
    return Meet::Carries;  // on it, under it or beside it
}

void ThawPushedBy(const btRigidBody& k, btBroadphaseInterface& broadphase, btDispatcher& dispatcher,
                  const btVector3& up) {
    const btCollisionShape& shape = *k.getCollisionShape();
    btVector3 fromMin, fromMax, toMin, toMax;
    shape.getAabb(k.getInterpolationWorldTransform(), fromMin, fromMax);
    shape.getAabb(k.getWorldTransform(), toMin, toMax);
    BodyCollector<btBroadphaseAabbCallback> near;
    broadphase.aabbTest(toMin - btVector3(kTouchPad, kTouchPad, kTouchPad),
                        toMax + btVector3(kTouchPad, kTouchPad, kTouchPad), near);
    std::vector<const Body*> pushed;
    btVector3 min, max;
    const int axis = (toMin + toMax - fromMin - fromMax).absolute().maxAxis();
    std::unordered_set<const Body*> seen;
    for (Body* b : near.bodies) {
        if (!Movable(b)) continue;
        const btCollisionShape& bodyShape = *b->rb->getCollisionShape();
        bodyShape.getAabb(b->rb->getWorldTransform(), min, max);
        ExactAlong(bodyShape, b->rb->getWorldTransform(), axis, min[axis], max[axis]);
        const Meet meet = MeetBox(fromMin, fromMax, toMin, toMax, min, max, up);
        if (meet == Meet::None) continue;
        if (b->resting) Thaw(*b);
        if (meet == Meet::Pushes) {
            seen.insert(b);
            pushed.push_back(b);
        }
    }
    if (pushed.empty()) return;
    ThawCluster(pushed, seen, DynamicContacts(dispatcher));
}

}  // namespace bt::physics
