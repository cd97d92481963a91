#pragma once
// Conversions between GLM and Bullet, and the placement helpers the physics files share.
// Internal to platform/physics.

#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/PhysicsLink.h"
#include "platform/scene/GameObject.h"

namespace Platform {

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

inline const PhysicsLink* LinkOf(const btCollisionObject* o) {
    return static_cast<const PhysicsLink*>(o->getUserPointer());
}

// An object's world placement, read in one go, with a hash of its chain of ancestors so a
// parent change anywhere above it shows as a different number.
struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::uint64_t chain = 0;
    int depth = 0;
};

inline Placement PlacementOf(const GameObject& object) {
    const Transform& t = object.GetTransform();
    Placement p;
    if (!object.Parent()) {
        p.position = t.LocalPosition();
        p.rotation = t.LocalRotation();
        p.scale = t.LocalScale();
        return p;
    }
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (const GameObject* a = object.Parent(); a; a = a->Parent()) {
        h ^= reinterpret_cast<std::uintptr_t>(a) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        ++p.depth;
    }
    p.chain = h;
    p.position = t.Position();
    p.rotation = t.Rotation();
    p.scale = t.LossyScale();
    return p;
}

inline bool SamePose(const glm::vec3& p0, const glm::quat& q0, const glm::vec3& p1,
                     const glm::quat& q1) {
    return p0 == p1 && q0.x == q1.x && q0.y == q1.y && q0.z == q1.z && q0.w == q1.w;
}

}  // namespace Platform
