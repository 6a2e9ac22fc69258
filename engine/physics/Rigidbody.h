// A rigid body: its object and the colliders under it move as one body in the physics world.
// Dynamic bodies are moved by the simulation, which writes their world pose to the transform
// after each step; kinematic bodies follow their transform and push what they touch.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace bt {

class PhysicsWorld;
namespace physics {
struct Body;
class BodyRegistry;
class Stepper;
}  // namespace physics

enum class ForceMode {
    Force,           // newtons, over the next step (every tick of the next frame's physics time)
    Acceleration,    // units per second squared over the next step, whatever the mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // units per second, at once, whatever the mass
};

class Rigidbody : public Cloneable<Rigidbody, Component> {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);  // settings only: runtime motion is not copied

    // Bullet multiplies the friction and restitution of the two bodies in a contact.
    float mass = 1.0f;             // kilograms; ignored while kinematic
    bool isKinematic = false;      // moved by its transform only
    float friction = 0.5f;         // sliding friction
    float rollingFriction = 0.0f;  // resists rolling on an edge
    float restitution = 0.0f;      // bounciness, 0..1
    float linearDamping = 0.0f;    // fraction of speed lost per second
    float angularDamping = 0.05f;  // fraction of spin lost per second
    bool useCcd = false;           // sweeps fast motion so thin bodies do not pass through floors

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& velocity);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;  // resting and skipped by the solver until something touches it
    void WakeUp();
    bool InWorld() const;   // has a body in a physics world now
    bool IsFinite() const;  // false once its pose or motion became non-finite

    void OnEnable() override;
    void OnDisable() override;
    ~Rigidbody() override;

private:
    friend class physics::BodyRegistry;
    friend class physics::Stepper;  // pending pushes
    PhysicsWorld* world_ = nullptr;
    physics::Body* body_ = nullptr;
    // Motion kept while there is no body (before the first step, between shape rebuilds).
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    // Pushes waiting for the next step.
    glm::vec3 force_{0.0f};
    glm::vec3 acceleration_{0.0f};
    bool nonFinite_ = false;
};

}  // namespace bt
