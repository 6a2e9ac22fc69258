// A scene object's placement: local position, rotation and scale under its parent.
// Euler angles are degrees applied z, then x, then y, with y up.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bt {

class GameObject;

glm::quat QuatFromEuler(const glm::vec3& degrees);  // z, then x, then y
glm::vec3 EulerFromQuat(const glm::quat& q);        // each angle in [0, 360)

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    glm::vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = QuatFromEuler(degrees); }
    glm::vec3 LossyScale() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    // Rotates about a world axis through a world point, moving the position too.
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

    GameObject& gameObject() const { return *owner_; }
    Transform* Parent() const;

private:
    GameObject* owner_;
};

}  // namespace bt
