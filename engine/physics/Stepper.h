// Stepping a physics world, for the physics sources only: a frame's time in fixed ticks, each
// tick maybe run in shorter parts (Glide.h), with the poses of moved transforms taken in before
// and the dynamic bodies' poses written out after.
//
// Per frame: shapes and membership synced; poses in (dynamic bodies jump to transforms moved by
// hand, kinematic ones glide to theirs over the ticks); then per part: objects that the last
// part's handlers made or marked join or leave, the part's kinematic poses and pending pushes,
// resting bodies within reach thawed, one Bullet step, collision starts delivered, rest updated;
// then poses out.
#pragma once

#include <cstdint>

#include "engine/physics/BodyRegistry.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/ContactTracker.h"

namespace bt {
class Scene;
struct PhysicsSettings;
struct PhysicsStats;
}  // namespace bt

namespace bt::physics {

class Stepper {
public:
    Stepper(Scene& scene, const PhysicsSettings& settings, BulletWorld& bullet, BodyRegistry& registry,
            ContactTracker& contacts, PhysicsStats& stats);

    // Advances by frameDt seconds; returns the ticks run.
    int Step(double frameDt);

private:
    int DueTicks(double frameDt);
    void RunPart(int part, int parts, double dt);
    void ReadPoses(int ticks);
    bool BeforeTick(int part, int parts);
    bool PrepareKinematic(Body& b, int part, int parts);
    bool PrepareDynamic(Body& b);
    bool AnyAwake() const;
    void AfterTick();
    void ClearPushes();
    void WritePoses();

    Scene& scene_;
    const PhysicsSettings& settings_;
    BulletWorld& bullet_;
    BodyRegistry& registry_;
    ContactTracker& contacts_;
    PhysicsStats& stats_;
    double accumulator_ = 0;
};

}  // namespace bt::physics
