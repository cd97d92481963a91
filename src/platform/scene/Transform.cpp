/*
 * Derives world placement from local position, rotation and scale by recursing up the parents, and
 * converts rotations to and from Euler degrees. No world value is cached, so each read walks the
 * chain again and sees a parent's change at once. World setters convert into the parent's space
 * and store only local values.
 */
#include "platform/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/scene/GameObject.h"

namespace Platform {

glm::quat QuatFromEulerDegrees(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    // Y * X * Z: roll first, then pitch, then yaw.
    return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                          glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                          glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

glm::vec3 EulerDegreesFromQuat(const glm::quat& q) {
    glm::mat4 m = glm::mat4_cast(glm::normalize(q));
    float x = 0, y = 0, z = 0;
    // The angles come out in Y, X, Z order, matching the product in QuatFromEulerDegrees. Pitch
    // comes back within 90 degrees of zero, so (100, 0, 0) may return as (80, 180, 180), which is
    // the same rotation.
    glm::extractEulerAngleYXZ(m, y, x, z);
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    auto wrap = [](float a) {
        // fmod keeps the sign, so -90 stays -90 and becomes 270 below. Rounding noise such as
        // -0.0001 would show as 359.9999 and is snapped to 0.
        a = std::fmod(a, 360.0f);
        if (a < 0)
            a += 360.0f;
        if (a >= 359.9995f)
            a = 0.0f;
        return a;
    };
    return {wrap(d.x), wrap(d.y), wrap(d.z)};
}

Transform* Transform::Parent() const {
    GameObject* p = _owner.Parent();
    return p ? &p->GetTransform() : nullptr;
}

glm::vec3 Transform::LocalEulerAngles() const {
    return EulerDegreesFromQuat(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    _localRotation = QuatFromEulerDegrees(d);
}

glm::mat4 Transform::LocalMatrix() const {
    // Scale acts on a point first, then rotation, then translation. With position (1, 0, 0), scale
    // 2 and no rotation, the point (1, 0, 0) maps to (3, 0, 0).
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    Transform* p = Parent();
    return p ? p->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const {
    Transform* p = Parent();
    return p ? glm::vec3(p->LocalToWorldMatrix() * glm::vec4(_localPosition, 1.0f))
             : _localPosition;
}

glm::quat Transform::Rotation() const {
    Transform* p = Parent();
    return p ? glm::normalize(p->Rotation() * _localRotation) : _localRotation;
}

glm::vec3 Transform::LossyScale() const {
    Transform* p = Parent();
    // A per-axis product that ignores rotation, so it is exact only while no rotated child sits
    // under a non-uniform scale.
    return p ? p->LossyScale() * _localScale : _localScale;
}

glm::vec3 Transform::EulerAngles() const {
    return EulerDegreesFromQuat(Rotation());
}

void Transform::SetPosition(const glm::vec3& world) {
    Transform* p = Parent();
    // Needs an invertible parent matrix, so no ancestor may have a zero scale on an axis.
    _localPosition = p ? glm::vec3(p->WorldToLocalMatrix() * glm::vec4(world, 1.0f)) : world;
}

void Transform::SetRotation(const glm::quat& world) {
    Transform* p = Parent();
    // World is parent times local, so the parent's inverse goes on the left. With a parent yaw of
    // 90 and a wanted yaw of 120, the local yaw becomes 30.
    _localRotation = glm::normalize(p ? glm::inverse(p->Rotation()) * world : world);
}

void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(QuatFromEulerDegrees(d));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

}  // namespace Platform
