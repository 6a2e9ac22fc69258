// The physics world of one scene: a Bullet body for each Rigidbody (with the colliders under it)
// and for each collider with no Rigidbody above it, stepped in fixed ticks, with collision-start
// events and ray casts. The app owns it. Either may be destroyed first: the world's destructor
// detaches every component still in it (the app then clears the scene's pointer to it).
//
// Step(frameDt) once per frame, after StartPending and before Update:
//   bodies in: colliders and bodies enabled, disabled or destroyed since the last Step, and any
//              whose size, scale, trigger flag, parent, mass or kind changed, are (re)built;
//   poses in:  moved transforms teleport dynamic bodies; static colliders and kinematic bodies
//              whose transforms moved glide to the new pose over the frame's ticks, each tick run
//              in shorter parts when a glide is too fast for the thin bodies in its way;
//   each tick: objects made or marked for destruction by the last tick's handlers join or leave,
//              the tick's kinematic poses, pending forces, one Bullet step, then collision-start
//              events in pair order;
//   poses out: dynamic bodies write their world pose to their transforms.
// Collision starts are found by diffing contact manifolds after each tick, keyed by stable ids
// (object creation serials), so the events and the simulation are deterministic. A pair reports
// once when a contact point comes within touchDistance, to both objects (lower serial first), and
// again only after its contact has ended. Only pairs with a dynamic body report: static colliders
// (triggers included) and kinematic bodies never touch one another.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"

namespace bt {

class Rigidbody;
class Scene;
namespace physics {
class BodyRegistry;
struct WorldImpl;
}  // namespace physics

struct PhysicsSettings {
    double fixedStep = 1.0 / 120.0;    // seconds per tick; keeps g * dt^2 well below a thin body's margin
    int maxTicksPerStep = 8;           // more ticks due in one frame are dropped (no spiral of death)
    int solverIterations = 10;         // with fewer a pile creeps and never sleeps
    float touchDistance = 0.005f;      // a contact point this close (or deeper) starts a contact
    float defaultFriction = 0.5f;      // colliders with neither a Rigidbody nor an override
    float defaultRestitution = 0.0f;   // likewise
    float maxRayDistance = 10000.0f;   // rays "without a limit" stop here
    float sleepLinearSpeed = 0.8f;     // a body slower than this (units/s) and
    float sleepAngularSpeed = 1.0f;    // turning slower than this (rad/s) for 2 s falls asleep
    float restLinearSpeed = 0.15f;     // a body slower than this (units/s) and
    float restAngularSpeed = 0.3f;     // turning slower than this (rad/s)
    float restSeconds = 0.75f;         // for this long rests on its own, whatever its neighbours do (0: never)
    float maxGlideCloseIn = 0.33f;     // a gliding solid body closes in on a dynamic one by at most this
                                       // fraction of the latter's width per tick; faster, ticks are split
    int maxGlideSplit = 16;            // parts a tick may be split into for that
    int restWakeLinks = 8;             // a moving body thaws resting ones this many touching links deep at once
                                       // (a gliding kinematic one: all that touches what it pushes)
    float broadphaseExtent = 4096.0f;  // boxes within this of the origin each way pair exactly; beyond, coarsely
    int maxBodies = 16384;             // bodies past this many are left out of the simulation (with a warning)
};

struct PhysicsStats {
    size_t bodies = 0;          // bodies taking part in the simulation
    size_t dynamicBodies = 0;   // of which moved by the simulation
    size_t awakeBodies = 0;     // dynamic bodies neither sleeping nor resting
    size_t restingBodies = 0;   // dynamic bodies resting on their own
    int lastTicks = 0;          // ticks run by the last Step
    uint64_t ticks = 0;         // ticks since the world was made
    uint64_t droppedTicks = 0;  // ticks dropped to keep up with slow frames
    uint64_t splitTicks = 0;    // ticks run in parts because a solid body glided fast
    double lastStepMs = 0;      // wall time of the last Step, milliseconds
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene, PhysicsSettings settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene& scene() const;
    const PhysicsSettings& settings() const;

    void SetGravity(const glm::vec3& gravity);  // units per second squared; (0, -9.81, 0) at first
    glm::vec3 Gravity() const;

    // Advances by frameDt seconds in fixed ticks; returns the number of ticks run.
    int Step(double frameDt);

    // The nearest collider hit within maxDistance; objects marked for destruction are never hit.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Collider::kNoLimit,
                                      bool includeTriggers = true);

    // Dynamic bodies whose position lies outside box or is no longer finite, in creation order.
    std::vector<Rigidbody*> BodiesOutside(const Bounds& box) const;
    // Dynamic bodies that left the simulation because their pose or motion became non-finite.
    std::vector<Rigidbody*> NonFiniteBodies() const;

    PhysicsStats Stats() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class physics::BodyRegistry;  // hands a component over from another world
    // Components join when enabled and leave when disabled or destroyed.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    std::unique_ptr<physics::WorldImpl> impl_;
};

}  // namespace bt
