// Stepping: fixed ticks from frame time, poses in, the ticks (or their parts), poses out.
#include "engine/physics/Stepper.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Glide.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Resting.h"
#include "engine/physics/Rigidbody.h"

namespace bt::physics {

Stepper::Stepper(Scene& scene, const PhysicsSettings& settings, BulletWorld& bullet, BodyRegistry& registry,
                 ContactTracker& contacts, PhysicsStats& stats)
    : scene_(scene), settings_(settings), bullet_(bullet), registry_(registry), contacts_(contacts), stats_(stats) {}

int Stepper::Step(double frameDt) {
    const auto start = std::chrono::steady_clock::now();
    const int ticks = DueTicks(frameDt);
    registry_.Sync(/*checkShapes=*/true);
    ReadPoses(ticks);
    // A fast glide runs the frame's ticks in shorter parts, so that no part carries a solid body
    // further than a thin body could be pressed into it and still be pushed back out.
    const int split = GlideSplit(registry_.Order(), *bullet_.broadphase, settings_, ticks);
    const int parts = ticks * split;
    const double dt = settings_.fixedStep / split;
    stats_.splitTicks += uint64_t(split > 1 ? ticks : 0);
    for (int i = 0; i < parts; ++i) {
        RunPart(i, parts, dt);
        if ((i + 1) % split == 0) ++stats_.ticks;
    }
    if (ticks > 0) ClearPushes();
    registry_.Sync();
    WritePoses();
    stats_.lastTicks = ticks;
    stats_.lastStepMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return ticks;
}

// The ticks this frame's time makes due, at most maxTicksPerStep (the rest are dropped).
int Stepper::DueTicks(double frameDt) {
    if (!(frameDt > 0.0) || !std::isfinite(frameDt)) frameDt = 0.0;
    const double dt = settings_.fixedStep;
    accumulator_ += frameDt;
    // A hair of slack so 1/60 s frames give exactly two 1/120 s ticks despite rounding.
    const int due = int(std::floor(accumulator_ / dt + 1e-6));
    accumulator_ = std::max(0.0, accumulator_ - due * dt);
    const int ticks = std::min(due, settings_.maxTicksPerStep);
    stats_.droppedTicks += uint64_t(due - ticks);
    return ticks;
}

void Stepper::RunPart(int part, int parts, double dt) {
    registry_.Sync();
    const bool active = BeforeTick(part, parts);
    const std::vector<Body*>& order = registry_.Order();
    const btVector3 up = UpOf(bullet_.world->getGravity());
    WakeReachable(*bullet_.broadphase, *bullet_.dispatcher, order, settings_, float(dt), up);
    bullet_.world->stepSimulation(btScalar(dt), 1, btScalar(dt));
    AfterTick();
    // With everything asleep and still, no contact can start or end.
    if (active || AnyAwake())
        DeliverStarts(scene_, contacts_.FindStarts(*bullet_.dispatcher, order, settings_.touchDistance));
    UpdateRest(*bullet_.dispatcher, order, settings_, float(dt), up);
}

// Transforms moved by the game since the last Step: dynamic bodies jump there, the others glide
// there over this Step's ticks.
void Stepper::ReadPoses(int ticks) {
    for (Body* bp : registry_.Order()) {
        Body& b = *bp;
        if (!b.inWorld) continue;
        const Pose current = BodyRegistry::ReadPose(b);
        if (current == b.synced) continue;
        if (b.dynamic) {
            if (!Finite(current)) {
                registry_.LeaveNonFinite(b);
                continue;
            }
            const btTransform t = ToBt(current);
            WakeAround(*bullet_.broadphase, b);
            Wake(b);
            b.rb->setWorldTransform(t);
            b.rb->setInterpolationWorldTransform(t);
            b.written = t;
            b.synced = current;
            contacts_.Stir();
        } else if (ticks > 0 && Finite(current)) {
            b.from = b.applied;
            b.to = current;
            b.synced = current;
            b.moving = true;
        }
    }
}

// The part's kinematic poses and pending pushes. True when contacts may change in it: a dynamic
// body is awake, a trigger glides, or bodies came or went. (A solid body gliding into a still one
// wakes it, which AnyAwake sees after the part.)
bool Stepper::BeforeTick(int part, int parts) {
    const bool fresh = contacts_.Fresh();
    bool active = fresh;
    for (Body* bp : registry_.Order()) {
        Body& b = *bp;
        b.stirred = fresh;
        if (!b.inWorld) continue;
        if (b.dynamic ? PrepareDynamic(b) : PrepareKinematic(b, part, parts)) active = true;
    }
    return active;
}

// A gliding body takes its pose for this part; a still one sleeps. True for a gliding trigger.
bool Stepper::PrepareKinematic(Body& b, int part, int parts) {
    btRigidBody& rb = *b.rb;
    if (b.moving) {
        b.stirred = true;
        if (rb.getActivationState() != DISABLE_DEACTIVATION) rb.forceActivationState(DISABLE_DEACTIVATION);
        b.applied = Interpolate(b.from, b.to, float(part + 1) / float(parts));
        rb.setWorldTransform(ToBt(b.applied));
        return b.trigger;
    }
    if (rb.getActivationState() != ISLAND_SLEEPING) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.forceActivationState(ISLAND_SLEEPING);
    }
    return false;
}

// Pending pushes wake a body; an awake one whose motion went bad leaves. True when it is awake.
bool Stepper::PrepareDynamic(Body& b) {
    btRigidBody& rb = *b.rb;
    const Rigidbody& r = *b.rigidbody;
    const glm::vec3 force = r.force_ + r.acceleration_ * b.mass;
    if (force != glm::vec3(0.0f) && Finite(force)) {
        Wake(b);
        rb.applyCentralForce(ToBt(force));
    }
    if (rb.getActivationState() == ISLAND_SLEEPING) return false;  // checked when it fell asleep
    if (!Finite(rb.getWorldTransform()) || !Finite(rb.getLinearVelocity()) || !Finite(rb.getAngularVelocity())) {
        registry_.LeaveNonFinite(b);
        return false;
    }
    b.stirred = true;
    return true;
}

bool Stepper::AnyAwake() const {
    for (const Body* b : registry_.Order())
        if (b->Awake()) return true;
    return false;
}

void Stepper::AfterTick() {
    for (Body* bp : registry_.Order()) {
        Body& b = *bp;
        if (!b.inWorld || !b.dynamic) continue;
        const btRigidBody& rb = *b.rb;
        if (rb.getActivationState() == ISLAND_SLEEPING) continue;
        if (!Finite(rb.getWorldTransform()) || !Finite(rb.getLinearVelocity()) || !Finite(rb.getAngularVelocity()))
            registry_.LeaveNonFinite(b);
    }
}

// Forces and accelerations last one Step.
void Stepper::ClearPushes() {
    for (Rigidbody* r : registry_.Rigidbodies()) {
        r->force_ = glm::vec3(0.0f);
        r->acceleration_ = glm::vec3(0.0f);
    }
}

void Stepper::WritePoses() {
    for (Body* bp : registry_.Order()) {
        Body& b = *bp;
        b.moving = false;
        if (!b.inWorld || !b.dynamic) continue;
        const btTransform& t = b.rb->getWorldTransform();
        if (t == b.written) continue;
        Transform& tr = b.object->transform();
        tr.SetPosition(ToGlm(t.getOrigin()));
        tr.SetRotation(glm::normalize(ToGlm(t.getRotation())));
        b.written = t;
        b.synced = {tr.Position(), tr.Rotation()};  // read back: parents' matrices round
    }
}

}  // namespace bt::physics
