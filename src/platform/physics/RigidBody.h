#pragma once
// RigidBody: puts its object under the physics world's control. Its shape is made of the
// colliders on its object and on descendants that have no rigid body of their own; the
// centre of mass is the single collider's centre, or the object's origin when several
// colliders share the body.
//
// Dynamic bodies (the default) are moved by the solver, and the world writes their pose to
// the transform after every step; moving the transform by hand places the body there.
// Kinematic bodies follow their transform (the world reads it before every step and
// derives the velocity that carries what rests on them) and are not moved by forces.
//
// Units: kg, m/s, radians/s, N. Drag is the fraction of velocity lost per second in the
// sense of 1 / (1 + drag · dt) per step, as level content tunes it. A body that leaves the
// world (disabled, its object deactivated) loses its velocity.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/ListenerCache.h"
#include "platform/physics/PhysicsFields.h"
#include "platform/physics/PhysicsLink.h"
#include "platform/scene/Component.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace Platform {

class Collider;
class Joint;
class PhysicsWorld;
template <typename T>
class TypeBuilder;

enum class ForceMode {
    Force,           // N, spread over the next step
    Acceleration,    // m/s², over the next step, whatever the mass
    Impulse,         // N·s, at once
    VelocityChange,  // m/s, at once, whatever the mass
};

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    bool FreezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);

    // Ignored by kinematic bodies. Force and Acceleration act during the next step;
    // Impulse and VelocityChange change the velocity at once.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);

    // Where the solver has the body (its object's pose); the transform's while not built.
    glm::vec3 Position() const;
    glm::quat Rotation() const;

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    bool InWorld() const { return _rt.world != nullptr; }
    PhysicsWorld* World() const { return _rt.world; }
    // The collider that is part `childIndex` of the body's shape (the only one when the
    // body has a single collider); null when there is none.
    Collider* ColliderAtChild(int childIndex) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<RigidBody>& t);

private:
    friend class Collider;
    friend class Joint;
    friend class PhysicsWorld;

    // The Bullet body, built (or rebuilt) by the world first if it is due; null when the
    // body is not in a world.
    btRigidBody* Built() const;
    bool RefuseNegative(float value, const char* what);

    struct Runtime {
        PhysicsWorld* world = nullptr;
        std::size_t slot = static_cast<std::size_t>(-1);  // in the world's body list
        std::uint64_t id = 0;
        bool dirty = false;    // shape or kind to be (re)built
        bool inWorld = false;  // the Bullet body is in the Bullet world
        bool wasActive = false;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btCompoundShape> compound;  // when several colliders share the body
        std::unique_ptr<btCollisionShape> empty;    // when none has joined yet
        std::vector<Collider*> attached;            // solid colliders, in compound order
        std::vector<Collider*> triggers;            // trigger colliders moving with it
        std::vector<Joint*> joints;                 // joints that use this body
        bool direct = false;     // the single collider's shape is the body's shape
        glm::vec3 offset{0.0f};  // body origin in the object's frame (metres, scaled)
        PhysicsLink link;
        glm::vec3 position{0.0f};  // the object's world pose last given to or read from
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // Bullet
        int layer = 0;
        std::uint64_t chain = 0;
        int depth = 0;
    };

    NotNegative<float> _mass{1.0f};
    NotNegative<float> _drag{0.0f};
    NotNegative<float> _angularDrag{0.05f};
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _freezeRotation = false;
    bool _warnedNegative = false;
    // Velocities set while the body is not built.
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    Runtime _rt;
    ListenerCache _listeners;
};

}  // namespace Platform
