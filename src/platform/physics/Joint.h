#pragma once
// Joints between rigid bodies (a ragdoll's bones): a joint sits on an object with a rigid
// body and ties it to `connectedBody`, or to a fixed point in the world when that is
// unset. `anchor` is the joint's point in the object's local space, `axis` its main axis
// (the hinge axis; a cone-twist joint's twist axis). Limits are in degrees.
//
// The relation between the two bodies is taken when the joint is first made, from where
// they stand then, and kept when a body is rebuilt (a kinematic bone turned loose keeps
// the rest pose its limits were set around). Setting a field or a new connected body
// takes the relation anew. The joint exists in Bullet only while both bodies are in the
// world; it comes back by itself when they return.

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace Platform {

class PhysicsWorld;
class RigidBody;
template <typename T>
class TypeBuilder;

class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    RigidBody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(RigidBody* body);
    const glm::vec3& Anchor() const { return _anchor; }
    void SetAnchor(const glm::vec3& anchor);
    const glm::vec3& Axis() const { return _axis; }
    void SetAxis(const glm::vec3& axis);
    // Whether the two bodies still collide with each other (off by default).
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);

    // The rigid body on this joint's object.
    RigidBody* Body() const;
    // Made in Bullet (both bodies in the world).
    bool IsBuilt() const { return _constraint != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Joint>& t);

protected:
    // The constraint between `a` (this joint's body) and `b` (null: the world), with the
    // joint frames in each body's own frame; the frame's X axis is `axis`, its Y axis
    // the joint's secondary axis.
    virtual std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& a,
                                                               const btTransform& frameA,
                                                               btRigidBody* b,
                                                               const btTransform& frameB) = 0;
    // The secondary axis (local): any perpendicular for a hinge, the swing axis for a
    // cone-twist joint.
    virtual glm::vec3 SecondaryAxis() const;
    // A field changed: rebuild with the relation taken anew.
    void Changed();
    // A limit changed: rebuild keeping the relation.
    void LimitsChanged();
    btTypedConstraint* Constraint() const { return _constraint.get(); }

private:
    friend class PhysicsWorld;

    Ref<RigidBody> _connectedBody;
    glm::vec3 _anchor{0.0f};
    glm::vec3 _axis{1.0f, 0.0f, 0.0f};
    bool _enableCollision = false;

    PhysicsWorld* _world = nullptr;
    std::size_t _slot = static_cast<std::size_t>(-1);
    bool _dirty = false;
    RigidBody* _bodyA = nullptr;  // the bodies the constraint was made between
    RigidBody* _bodyB = nullptr;
    std::unique_ptr<btTypedConstraint> _constraint;
    // The joint frame relative to each object's pose (B: to the world when unconnected),
    // taken once and reused on rebuilds.
    bool _framesTaken = false;
    glm::vec3 _framePositionA{0.0f}, _framePositionB{0.0f};
    glm::quat _frameRotationA{1.0f, 0.0f, 0.0f, 0.0f}, _frameRotationB{1.0f, 0.0f, 0.0f, 0.0f};
};

// Swings about one axis, like a knee or an elbow.
class HingeJoint : public Joint {
public:
    bool UseLimits() const { return _useLimits; }
    void SetUseLimits(bool use);
    float LowerLimit() const { return _lowerLimit; }
    float UpperLimit() const { return _upperLimit; }
    void SetLimits(float lower, float upper);
    // The current angle about the axis (degrees), 0 at the pose the joint was made in.
    float Angle() const;

    static void Describe(TypeBuilder<HingeJoint>& t);

protected:
    std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& a, const btTransform& frameA,
                                                       btRigidBody* b,
                                                       const btTransform& frameB) override;

private:
    bool _useLimits = false;
    float _lowerLimit = 0.0f;
    float _upperLimit = 0.0f;
};

// Twists about its axis within [lowTwistLimit, highTwistLimit] and swings the axis in a
// cone: up to swing1Limit about `swingAxis`, up to swing2Limit about the third axis. Like
// a shoulder, a hip or a neck.
class ConeTwistJoint : public Joint {
public:
    const glm::vec3& SwingAxis() const { return _swingAxis; }
    void SetSwingAxis(const glm::vec3& axis);
    float LowTwistLimit() const { return _lowTwistLimit; }
    float HighTwistLimit() const { return _highTwistLimit; }
    void SetTwistLimits(float low, float high);
    float Swing1Limit() const { return _swing1Limit; }
    float Swing2Limit() const { return _swing2Limit; }
    void SetSwingLimits(float swing1, float swing2);

    static void Describe(TypeBuilder<ConeTwistJoint>& t);

protected:
    std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& a, const btTransform& frameA,
                                                       btRigidBody* b,
                                                       const btTransform& frameB) override;
    glm::vec3 SecondaryAxis() const override { return _swingAxis; }

private:
    glm::vec3 _swingAxis{0.0f, 1.0f, 0.0f};
    float _lowTwistLimit = -20.0f;
    float _highTwistLimit = 70.0f;
    float _swing1Limit = 40.0f;
    float _swing2Limit = 40.0f;
};

}  // namespace Platform
