/*
 * Keeps a body's settings and velocities and passes them to Bullet when there is a Bullet body to
 * take them. Enabling puts the component into its object's physics world, and disabling takes it
 * out. A changed setting is stored in its field first and then handed to the world, so it also
 * holds while there is no world. The motion methods get the Bullet body from Built(), which lets
 * the world finish pending work; without a body, velocities and poses come from the fields or the
 * transform, and forces are dropped.
 */
#include "platform/physics/RigidBody.h"

#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace Platform {

// Describes the settings alone; velocities and runtime state are left out.
void RigidBody::Describe(TypeBuilder<RigidBody>& t) {
    t.Field("mass", &RigidBody::_mass)
        .Field("drag", &RigidBody::_drag)
        .Field("angularDrag", &RigidBody::_angularDrag)
        .Field("useGravity", &RigidBody::_useGravity)
        .Field("isKinematic", &RigidBody::_isKinematic)
        .Field("freezeRotation", &RigidBody::_freezeRotation);
}

RigidBody::RigidBody() = default;

// The world was given a reference to this component, so a body destroyed while still in one must
// leave it first.
RigidBody::~RigidBody() {
    if (_rt.world)
        _rt.world->RemoveBody(*this);
}

void RigidBody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorldOf(GetGameObject()))
        world->AddBody(*this);
}

void RigidBody::OnDisable() {
    if (_rt.world)
        _rt.world->RemoveBody(*this);
}

// Flush comes first because it may build or replace the Bullet body, which changes the fields read
// after it. Callers fetch the pointer anew each time, since a rebuild could leave a kept one
// dangling.
btRigidBody* RigidBody::Built() const {
    if (!_rt.world)
        return nullptr;
    _rt.world->Flush();
    return _rt.inWorld ? _rt.body.get() : nullptr;
}

Collider* RigidBody::ColliderAtChild(int childIndex) const {
    // A single collider's shape is the body's shape itself, without compound children, so the
    // index is ignored here.
    if (_rt.direct)
        return _rt.attached.empty() ? nullptr : _rt.attached.front();
    if (childIndex < 0 || childIndex >= static_cast<int>(_rt.attached.size()))
        return nullptr;
    return _rt.attached[static_cast<std::size_t>(childIndex)];
}

// Returns true when the value must not be stored. Mass, drag and angular drag share one warning
// flag, so after a negative mass has been reported a negative drag is refused silently. NaN fails
// the comparison and is refused too.
bool RigidBody::RefuseNegative(float value, const char* what) {
    if (value >= 0.0f)
        return false;
    if (!_warnedNegative) {
        _warnedNegative = true;
        Log::Warning("RigidBody on \"{}\": a negative {} ({}) is refused", GetGameObject().Path(),
                     what, value);
    }
    return true;
}

// ---- settings -------------------------------------------------------------------------------

void RigidBody::SetMass(float mass) {
    // An unchanged value also ends here, which spares the world a needless update.
    if (RefuseNegative(mass, "mass") || mass == _mass.Get())
        return;
    _mass = mass;
    if (_rt.world)
        _rt.world->ApplyBodySettings(*this);
}

void RigidBody::SetDrag(float drag) {
    if (RefuseNegative(drag, "drag") || drag == _drag.Get())
        return;
    _drag = drag;
    if (_rt.world)
        _rt.world->ApplyBodySettings(*this);
}

void RigidBody::SetAngularDrag(float drag) {
    if (RefuseNegative(drag, "angular drag") || drag == _angularDrag.Get())
        return;
    _angularDrag = drag;
    if (_rt.world)
        _rt.world->ApplyBodySettings(*this);
}

void RigidBody::SetUseGravity(bool use) {
    if (use == _useGravity)
        return;
    _useGravity = use;
    if (_rt.world)
        _rt.world->ApplyBodySettings(*this);
}

void RigidBody::SetFreezeRotation(bool freeze) {
    if (freeze == _freezeRotation)
        return;
    _freezeRotation = freeze;
    if (_rt.world)
        _rt.world->ApplyBodySettings(*this);
}

void RigidBody::SetIsKinematic(bool kinematic) {
    if (kinematic == _isKinematic)
        return;
    _isKinematic = kinematic;
    // Bullet keeps dynamic and kinematic bodies in different lists: the body goes out and
    // comes back in, keeping its velocity.
    if (_rt.world)
        _rt.world->Invalidate(*this);
}

// ---- motion ---------------------------------------------------------------------------------

glm::vec3 RigidBody::Velocity() const {
    if (const btRigidBody* b = Built())
        return ToGlm(b->getLinearVelocity());
    return _velocity;
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
    if (btRigidBody* b = Built()) {
        b->setLinearVelocity(ToBt(velocity));
        // Setting a velocity does not wake a sleeping Bullet body, so a non-zero one wakes it
        // here; zero lets it sleep on.
        if (velocity != glm::vec3(0.0f))
            b->activate(true);
        return;
    }
    _velocity = velocity;
}

glm::vec3 RigidBody::AngularVelocity() const {
    if (const btRigidBody* b = Built())
        return ToGlm(b->getAngularVelocity());
    return _angularVelocity;
}

void RigidBody::SetAngularVelocity(const glm::vec3& velocity) {
    if (btRigidBody* b = Built()) {
        b->setAngularVelocity(ToBt(velocity));
        if (velocity != glm::vec3(0.0f))
            b->activate(true);
        return;
    }
    _angularVelocity = velocity;
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* b = Built();
    // Unlike a velocity, a force is not kept for later: without a Bullet body it is lost.
    if (!b || _isKinematic)
        return;
    const btVector3 f = ToBt(force);
    // Bullet stores the inverse mass, which is 0 for a body that forces cannot move; that case
    // gives 0 instead of a division by zero. An inverse of 0.5 gives 2 kg.
    const btScalar mass = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Cancels Bullet's own division by mass: 3 m/s² on 2 kg goes in as 6 N and comes out
            // as 3 m/s² again.
            b->applyCentralForce(f * mass);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Writing the velocity bypasses the linear factor Bullet applies to forces and
            // impulses, so it is multiplied in here to keep locked axes still.
            b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
            break;
    }
    b->activate(true);
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* b = Built();
    if (!b || _isKinematic)
        return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // The inverse of the inverse inertia tensor is the inertia itself; multiplied by the
            // wanted angular acceleration it gives the torque that produces it.
            b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
    b->activate(true);
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                                   ForceMode mode) {
    btRigidBody* b = Built();
    if (!b || _isKinematic)
        return;
    // Bullet wants the lever arm from the centre of mass in world axes, not a world position. A
    // zero arm gives no spin.
    const btVector3 rel = ToBt(position) - b->getCenterOfMassPosition();
    const btScalar mass = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(f * mass, rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            // Goes in as an impulse, not a velocity write as in AddForce, so that Bullet also
            // derives the spin from the lever arm.
            b->applyImpulse(f * mass, rel);
            break;
    }
    b->activate(true);
}

glm::vec3 RigidBody::Position() const {
    if (const btRigidBody* b = Built()) {
        const btTransform& t = b->getWorldTransform();
        // The Bullet origin lies at the offset from the object's origin, so the turned offset is
        // taken off. With no rotation, an offset of (0, 1, 0) and the body at y = 3, the object is
        // at y = 2.
        return ToGlm(t.getOrigin()) - ToGlm(t.getRotation()) * _rt.offset;
    }
    return GetTransform().Position();
}

glm::quat RigidBody::Rotation() const {
    if (const btRigidBody* b = Built())
        return ToGlm(b->getWorldTransform().getRotation());
    return GetTransform().Rotation();
}

bool RigidBody::IsSleeping() const {
    const btRigidBody* b = Built();
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
    if (btRigidBody* b = Built())
        b->activate(true);
}

void RigidBody::Sleep() {
    btRigidBody* b = Built();
    if (!b || _isKinematic)
        return;
    // Cleared so that the body does not resume its old motion when it is woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

}  // namespace Platform
