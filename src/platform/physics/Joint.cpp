#include "platform/physics/Joint.h"

#include <algorithm>
#include <cmath>

#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace Platform {

namespace {

// A rotation whose X axis is `x` and whose Y axis is `y` made perpendicular to it.
glm::quat FrameFromAxes(glm::vec3 x, glm::vec3 y) {
    x = glm::length(x) > 1e-6f ? glm::normalize(x) : glm::vec3(1, 0, 0);
    y -= x * glm::dot(x, y);
    if (glm::length(y) < 1e-6f) {
        // Any perpendicular will do: the world axis least aligned with x.
        const glm::vec3 a = std::abs(x.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        y = a - x * glm::dot(x, a);
    }
    y = glm::normalize(y);
    const glm::vec3 z = glm::cross(x, y);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace

// ---- Joint ---------------------------------------------------------------------------------

void Joint::Describe(TypeBuilder<Joint>& t) {
    t.Field("connectedBody", &Joint::_connectedBody)
        .Field("anchor", &Joint::_anchor)
        .Field("axis", &Joint::_axis)
        .Field("enableCollision", &Joint::_enableCollision);
}

Joint::Joint() = default;

Joint::~Joint() {
    if (_world)
        _world->RemoveJoint(*this);
}

void Joint::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorldOf(GetGameObject()))
        world->AddJoint(*this);
}

void Joint::OnDisable() {
    if (_world)
        _world->RemoveJoint(*this);
}

RigidBody* Joint::Body() const {
    return GetComponent<RigidBody>();
}

glm::vec3 Joint::SecondaryAxis() const {
    return glm::vec3(0.0f);  // any perpendicular
}

void Joint::Changed() {
    _framesTaken = false;
    LimitsChanged();
}

void Joint::LimitsChanged() {
    if (_world)
        _world->Invalidate(*this);
}

void Joint::SetConnectedBody(RigidBody* body) {
    _connectedBody.Reset(body);
    Changed();
}

void Joint::SetAnchor(const glm::vec3& anchor) {
    _anchor = anchor;
    Changed();
}

void Joint::SetAxis(const glm::vec3& axis) {
    _axis = axis;
    Changed();
}

void Joint::SetEnableCollision(bool enable) {
    _enableCollision = enable;
    LimitsChanged();
}

void PhysicsWorld::BuildJoint(Joint& j) {
    j._dirty = false;
    RemoveConstraint(j);
    RigidBody* a = j.Body();
    if (!a || a->_rt.world != this || !a->_rt.inWorld)
        return;  // waits for its body
    RigidBody* b = j._connectedBody.Get();
    if (j._connectedBody.Address() && !b)
        return;  // its connected body is gone: tied to nothing
    if (b && (b->_rt.world != this || !b->_rt.inWorld))
        return;  // waits for the connected body
    if (b == a) {
        Log::Warning("{} on \"{}\" connects its body to itself; it does nothing", j.TypeName(),
                     j.GetGameObject().Path());
        return;
    }

    if (!j._framesTaken) {
        // The joint frame in the world, then relative to each object as it stands now.
        const Transform& ta = a->GetTransform();
        const glm::quat qa = ta.Rotation();
        const glm::vec3 anchor = ta.TransformPoint(j._anchor);
        const glm::quat frame = qa * FrameFromAxes(j._axis, j.SecondaryAxis());
        j._framePositionA = glm::inverse(qa) * (anchor - ta.Position());
        j._frameRotationA = glm::normalize(glm::inverse(qa) * frame);
        if (b) {
            const Transform& tb = b->GetTransform();
            const glm::quat qb = tb.Rotation();
            j._framePositionB = glm::inverse(qb) * (anchor - tb.Position());
            j._frameRotationB = glm::normalize(glm::inverse(qb) * frame);
        } else {
            j._framePositionB = anchor;
            j._frameRotationB = frame;
        }
        j._framesTaken = true;
    }
    // Bullet's bodies sit at their centre of mass, `offset` from the object's origin.
    const btTransform frameA = ToBt(j._framePositionA - a->_rt.offset, j._frameRotationA);
    const btTransform frameB =
        ToBt(b ? j._framePositionB - b->_rt.offset : j._framePositionB, j._frameRotationB);
    j._constraint =
        j.BuildConstraint(*a->_rt.body, frameA, b ? b->_rt.body.get() : nullptr, frameB);
    if (!j._constraint)
        return;
    _dynamics->addConstraint(j._constraint.get(), !j._enableCollision);
    j._bodyA = a;
    j._bodyB = b;
    a->_rt.joints.push_back(&j);
    if (b)
        b->_rt.joints.push_back(&j);
    a->_rt.body->activate(true);
    if (b)
        b->_rt.body->activate(true);
}

// ---- HingeJoint ----------------------------------------------------------------------------

void HingeJoint::Describe(TypeBuilder<HingeJoint>& t) {
    t.Base<Joint>()
        .Field("useLimits", &HingeJoint::_useLimits)
        .Field("lowerLimit", &HingeJoint::_lowerLimit)
        .Field("upperLimit", &HingeJoint::_upperLimit);
}

void HingeJoint::SetUseLimits(bool use) {
    _useLimits = use;
    LimitsChanged();
}

void HingeJoint::SetLimits(float lower, float upper) {
    _lowerLimit = std::min(lower, upper);
    _upperLimit = std::max(lower, upper);
    LimitsChanged();
}

float HingeJoint::Angle() const {
    if (!IsBuilt())
        return 0.0f;
    auto* hinge = static_cast<btHingeConstraint*>(Constraint());
    return glm::degrees(static_cast<float>(hinge->getHingeAngle()));
}

std::unique_ptr<btTypedConstraint> HingeJoint::BuildConstraint(btRigidBody& a,
                                                               const btTransform& frameA,
                                                               btRigidBody* b,
                                                               const btTransform& frameB) {
    // Bullet hinges about the frame's Z axis; ours is X: turn the frame a quarter about Y.
    const btTransform toZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    auto hinge = std::make_unique<btHingeConstraint>(a, b ? *b : btTypedConstraint::getFixedBody(),
                                                     frameA * toZ, frameB * toZ, false);
    if (_useLimits)
        hinge->setLimit(glm::radians(std::min(_lowerLimit, _upperLimit)),
                        glm::radians(std::max(_lowerLimit, _upperLimit)));
    return hinge;
}

// ---- ConeTwistJoint --------------------------------------------------------------------------

void ConeTwistJoint::Describe(TypeBuilder<ConeTwistJoint>& t) {
    t.Base<Joint>()
        .Field("swingAxis", &ConeTwistJoint::_swingAxis)
        .Field("lowTwistLimit", &ConeTwistJoint::_lowTwistLimit)
        .Field("highTwistLimit", &ConeTwistJoint::_highTwistLimit)
        .Field("swing1Limit", &ConeTwistJoint::_swing1Limit)
        .Field("swing2Limit", &ConeTwistJoint::_swing2Limit);
}

void ConeTwistJoint::SetSwingAxis(const glm::vec3& axis) {
    _swingAxis = axis;
    Changed();
}

void ConeTwistJoint::SetTwistLimits(float low, float high) {
    _lowTwistLimit = std::min(low, high);
    _highTwistLimit = std::max(low, high);
    LimitsChanged();
}

void ConeTwistJoint::SetSwingLimits(float swing1, float swing2) {
    _swing1Limit = std::abs(swing1);
    _swing2Limit = std::abs(swing2);
    LimitsChanged();
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::BuildConstraint(btRigidBody& a,
                                                                   const btTransform& frameA,
                                                                   btRigidBody* b,
                                                                   const btTransform& frameB) {
    // Bullet's twist limit is symmetric about the rest pose and measures the connected
    // body's twist against this one's: turning this body's frame back by the middle of
    // [low, high] centres it on this body's range, as content gives it.
    const float low = std::min(_lowTwistLimit, _highTwistLimit);
    const float high = std::max(_lowTwistLimit, _highTwistLimit);
    const float middle = glm::radians(0.5f * (low + high));
    const float span = glm::radians(0.5f * (high - low));
    const btTransform centred = frameA * btTransform(btQuaternion(btVector3(1, 0, 0), -middle));
    auto cone = std::make_unique<btConeTwistConstraint>(
        a, b ? *b : btTypedConstraint::getFixedBody(), centred, frameB);
    // Bullet's first swing span turns about the frame's Z axis, the second about Y (our
    // swing axis).
    cone->setLimit(glm::radians(std::abs(_swing2Limit)), glm::radians(std::abs(_swing1Limit)),
                   span);
    return cone;
}

}  // namespace Platform
