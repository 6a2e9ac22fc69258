// Internal to the physics sources: one Bullet rigid body and the components it stands for.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"

namespace bt {
class Rigidbody;
}  // namespace bt

namespace bt::physics {

// A collider as part of a body: its shape key and its pose in the body's frame.
struct Member {
    Collider* collider = nullptr;
    ShapeKey key;
    Pose local;
    bool trigger = false;
    ObjectRef parent;  // the collider object's parent when built: a new one may mean a new body
    bool raycastOnly = false;
    bool operator==(const Member& o) const {
        return collider == o.collider && key == o.key && local == o.local && trigger == o.trigger &&
               parent == o.parent && raycastOnly == o.raycastOnly;
    }
};

// A collider object's parent as a checked handle: a parent freed and another object made at its
// address is a new parent, which a pointer would not tell apart.
inline ObjectRef ParentRef(const Collider& collider) {
    const GameObject* parent = collider.gameObject().Parent();
    return parent ? parent->Ref() : ObjectRef{};
}

struct Body {
    uint64_t key = 0;                           // stable id: creation serial of the object, then the part
    GameObject* object = nullptr;               // pose and event owner: the Rigidbody's or the collider's object
    Rigidbody* rigidbody = nullptr;             // null: a collider body that follows its transform
    std::vector<Member> members;                // in key order
    bool dynamic = false;                       // moved by the simulation (else kinematic: follows its transform)
    bool trigger = false;                       // reports contacts, never pushes nor is pushed
    float builtMass = 0;                        // the Rigidbody's mass when built (a change rebuilds)
    float mass = 0;                             // the mass in use (a bad one is replaced)
    float thickness = 0;                        // thinnest member, for CCD
    std::unique_ptr<btCompoundShape> compound;  // only when the shape is not one member at the origin
    std::unique_ptr<btRigidBody> rb;
    bool inWorld = false;
    bool nonFinite = false;  // left the simulation because its pose or motion went bad
    Pose synced;             // the transform pose last read or written
    Pose applied;            // kinematic: the pose last given to Bullet
    Pose from, to;           // kinematic: this Step's motion, spread over its ticks
    bool moving = false;
    bool resting = false;  // dynamic: held fixed until something may push it (see Resting.h)
    float stillTime = 0;   // dynamic: seconds spent below the rest speeds
    bool stirred = false;  // awake or gliding during the last tick: its contacts may have changed
    btTransform written;   // dynamic: the Bullet pose last written to the transform

    // Moved by the simulation this tick: neither asleep nor resting (both are Bullet's sleep).
    bool Awake() const { return inWorld && dynamic && rb->getActivationState() != ISLAND_SLEEPING; }
};

inline Body* BodyOf(const btCollisionObject* object) {
    return object ? static_cast<Body*>(object->getUserPointer()) : nullptr;
}

// A broadphase query callback (box or ray) that collects the bodies it is handed.
template <class Query>
struct BodyCollector : Query {
    std::vector<Body*> bodies;
    bool process(const btBroadphaseProxy* proxy) override {
        if (Body* body = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject))) bodies.push_back(body);
        return true;
    }
};

}  // namespace bt::physics
