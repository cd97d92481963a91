#pragma once
// Placement of a scene object: local position, rotation and scale relative to the
// parent, and the world placement derived from the chain of parents. The hierarchy
// itself (parent, children, sibling order) lives on GameObject; Transform reads it.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}

    GameObject& GetGameObject() const { return _owner; }
    Transform* Parent() const;

    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p) { _localPosition = p; }
    void SetLocalRotation(const glm::quat& r) { _localRotation = glm::normalize(r); }
    void SetLocalScale(const glm::vec3& s) { _localScale = s; }
    glm::vec3 LocalEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    glm::vec3 EulerAngles() const;  // world, degrees
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void SetEulerAngles(const glm::vec3& degrees);

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    void CopyLocalFrom(const Transform& other) {
        _localPosition = other._localPosition;
        _localRotation = other._localRotation;
        _localScale = other._localScale;
    }

private:
    GameObject& _owner;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
};

// Euler angles in degrees, applied Z, then X, then Y (yaw last), as level editors do.
glm::quat QuatFromEulerDegrees(const glm::vec3& degrees);
glm::vec3 EulerDegreesFromQuat(const glm::quat& q);

}  // namespace Platform
