// The bodies of a physics world, for the physics sources only: which Bullet bodies the enabled
// colliders and Rigidbodies make, and building, rebuilding and removing them.
//
// A Rigidbody makes one body of the solid colliders under it (a compound shape when there are
// several, or one off its object's origin). A collider with no Rigidbody above it is a body of its
// own that follows its transform. A trigger under a body with solid parts cannot share its Bullet
// body (contact response is per body), so it is a body of its own too; a body of triggers only is
// a trigger. Bodies are keyed by object creation serial (then the part), so their order is stable.
//
// Every body without a dynamic Rigidbody is a Bullet kinematic object. It sleeps while its
// transform stays put, so it neither keeps resting bodies awake nor costs a thing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/Body.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/ContactTracker.h"

namespace bt {
class PhysicsWorld;
class Rigidbody;
class Scene;
struct PhysicsSettings;
}  // namespace bt

namespace bt::physics {

struct Plan;
using Plans = std::map<uint64_t, Plan>;

class BodyRegistry {
public:
    BodyRegistry(PhysicsWorld& owner, Scene& scene, const PhysicsSettings& settings, BulletWorld& bullet,
                 ContactTracker& contacts);
    ~BodyRegistry();  // tears every body down and detaches the components still registered
    BodyRegistry(const BodyRegistry&) = delete;
    BodyRegistry& operator=(const BodyRegistry&) = delete;

    // Components join when enabled and leave when disabled or destroyed.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    // Brings the bodies up to date when components came or went or objects were marked for
    // destruction; with checkShapes, also when a shape, a part's place or a body's mass or kind
    // changed (which applies changed materials on the way).
    void Sync(bool checkShapes = false);

    // Takes b out of the simulation for good: its pose or motion is no longer finite.
    void LeaveNonFinite(Body& b);
    // The pose b's transform gives it now.
    static Pose ReadPose(const Body& b);

    const std::vector<Body*>& Order() const { return order_; }  // in key order
    const std::vector<Rigidbody*>& Rigidbodies() const { return rigidbodies_; }
    const std::map<uint64_t, std::unique_ptr<Body>>& Bodies() const { return bodies_; }

private:
    bool AnyMarked();
    bool Changed();
    void Reconcile();
    Plans PlanBodies();
    void PlanColliders(Plans& plans);
    bool EnsureShape(Collider& c);
    static Pose LocalPose(const Collider& c, const GameObject& bodyObject);
    bool Present(uint64_t key) const;

    void Build(const Plan& plan);
    void MakeRigidBody(Body& b);
    void Enter(Body& b, bool finite);
    void ApplyMaterial(Body& b);
    void Teardown(Body& b);

    PhysicsWorld& owner_;
    Scene& scene_;
    const PhysicsSettings& settings_;
    BulletWorld& bullet_;
    ContactTracker& contacts_;

    std::vector<Collider*> colliders_;     // enabled colliders of this scene
    std::vector<Rigidbody*> rigidbodies_;  // enabled bodies of this scene
    std::map<uint64_t, std::unique_ptr<Body>> bodies_;
    std::vector<Body*> order_;           // the same bodies in key order, for the per-tick walks
    std::vector<Collider*> shapeless_;   // enabled colliders whose shape could not be built
    bool dirty_ = true;                  // membership may have changed since the last Reconcile
    bool closing_ = false;               // the world is going: nobody is left to wake
    uint64_t seenMarks_ = ~uint64_t(0);  // the scene's destroy marks when no body was found marked
};

}  // namespace bt::physics
