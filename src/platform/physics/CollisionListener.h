#pragma once
// Contact and trigger notifications. A component that wants them derives from
// ICollisionListener as well as from Component and overrides the hooks it needs; the
// physics world calls them after each step on every enabled listener of the objects
// involved: each collider's object, and the object of the rigid body it belongs to when
// that is another one.
//
// Contacts (OnCollision*) are reported between two solid colliders of which at least one
// belongs to a dynamic (non-kinematic) rigid body; triggers (OnTrigger*) between a
// trigger and any other collider when at least one of the two belongs to a rigid body,
// kinematic or not. Two static colliders never report anything.
//
// Order within a step: exits, then enters, then stays, each in a fixed order of the
// colliders (the order they joined the world), so the same run gives the same calls. A
// pair ends without an exit when either collider leaves the world (disabled, its object
// deactivated or destroyed). A hook may disable or destroy anything: what is gone by the
// time a later notification is due is skipped, the rest still arrive.
//
// The records passed in live only for the call; keep what you need by value or as Ref.

#include <span>

#include <glm/glm.hpp>

namespace Platform {

class Collider;
class GameObject;
class RigidBody;

struct ContactPoint {
    glm::vec3 point{0.0f};    // world, metres: midway between the two surfaces
    glm::vec3 normal{0.0f};   // world, unit: from the other collider towards this one
    float separation = 0.0f;  // metres; negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// One contact as seen from one side: every field describes the other side.
struct Collision {
    Collider* collider = nullptr;            // the other collider
    RigidBody* rigidbody = nullptr;          // the rigid body the other collider belongs to, if any
    GameObject* gameObject = nullptr;        // the other side's object: its rigid body's, else its
                                             // collider's
    glm::vec3 relativeVelocity{0.0f};        // m/s: this side's velocity minus the other's
    glm::vec3 impulse{0.0f};                 // N·s the solver applied on this side in the step
    std::span<const ContactPoint> contacts;  // empty on exit
};

class ICollisionListener {
public:
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

protected:
    ~ICollisionListener() = default;
};

}  // namespace Platform
