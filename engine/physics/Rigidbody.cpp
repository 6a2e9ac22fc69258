// Rigidbody: registration with the scene's physics world, and motion read from or written to its
// Bullet body (or kept here while it has none).
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Resting.h"

namespace bt {

using physics::ToBt;
using physics::ToGlm;

namespace {

// The Bullet body when this Rigidbody is simulated (dynamic and in the world).
btRigidBody* Simulated(const physics::Body* body) {
    // A resting body still passes: Rest changes its Bullet mass but leaves the dynamic flag set.
    return body && body->dynamic && body->inWorld ? body->rb.get() : nullptr;
}

}  // namespace

// The world and body pointers keep their null defaults, so destroying the copy leaves the
// original's registration alone.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Cloneable(other),
      mass(other.mass),
      isKinematic(other.isKinematic),
      friction(other.friction),
      rollingFriction(other.rollingFriction),
      restitution(other.restitution),
      linearDamping(other.linearDamping),
      angularDamping(other.angularDamping),
      useCcd(other.useCcd) {}

Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = scene().Physics()) w->Add(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Remove(*this);
}

glm::vec3 Rigidbody::Velocity() const {
    // Any body with a Bullet side answers here, kinematic ones too; a resting one reads zero
    // because Rest cleared its motion.
    if (body_ && body_->rb) return ToGlm(body_->rb->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    velocity_ = velocity;
    if (btRigidBody* rb = Simulated(body_)) {
        // A resting body has no mass for Bullet, so without the thaw the new velocity would not
        // move it.
        physics::Wake(*body_);
        rb->setLinearVelocity(ToBt(velocity));
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    if (body_ && body_->rb) return ToGlm(body_->rb->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    angularVelocity_ = velocity;
    if (btRigidBody* rb = Simulated(body_)) {
        physics::Wake(*body_);
        rb->setAngularVelocity(ToBt(velocity));
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            // Only summed here, without waking the body: two calls with 3 leave 6 pending for the
            // stepper.
            force_ += force;
            return;
        case ForceMode::Acceleration:
            acceleration_ += force;
            return;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange:
            break;
    }
    // The mass comes from the Body record because Bullet's own is 0 while resting. Without a
    // dynamic body the setting is used, and a zero, negative or non-finite one counts as 1, which
    // keeps the division below valid.
    float m = body_ && body_->dynamic ? body_->mass : (std::isfinite(mass) && mass > 0.0f ? mass : 1.0f);
    // An impulse of 10 on mass 2 adds 5 to the velocity; a velocity change of 10 adds 10 on any
    // mass.
    glm::vec3 change = mode == ForceMode::Impulse ? force / m : force;
    // Going through SetVelocity also wakes the body, and keeps the result when there is none yet.
    SetVelocity(Velocity() + change);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* rb = Simulated(body_);
    // True for resting bodies as well, since Rest forces this state; false for a kinematic body or
    // one outside the world.
    return rb && rb->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (Simulated(body_)) physics::Wake(*body_);
}

bool Rigidbody::InWorld() const { return body_ && body_->inWorld; }

bool Rigidbody::IsFinite() const { return !nonFinite_; }

}  // namespace bt
