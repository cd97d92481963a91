/*
 * Turns collider fields into Bullet shapes and tells the physics world when a shape is out of
 * date. Enabling hands the collider to the world found for its object, and _rt then holds what
 * that world keeps for it. Setters store the value first and then call ShapeChanged, so the later
 * rebuild through BuildShape reads the new one. While _rt.world is null they only store, and the
 * value waits for the next time the collider joins a world.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace Platform {

namespace {
// Below this a dimension is a point to Bullet, whose support functions then divide by it.
constexpr float kMinExtent = 1e-4f;
// The cap applies once the smallest half extent reaches 0.16; a half extent of 0.1 gives a margin
// of 0.025.
constexpr float kMaxBoxMargin = 0.04f;
}  // namespace

// ---- Collider -----------------------------------------------------------------------------

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Field("center", &Collider::_center).Field("isTrigger", &Collider::_isTrigger);
}

Collider::Collider() = default;

Collider::~Collider() {
    // Normally OnDisable has taken it out; a collider freed without its callbacks must not
    // leave Bullet pointing at its shape.
    if (_rt.world)
        _rt.world->RemoveCollider(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorldOf(GetGameObject()))
        world->AddCollider(*this);
}

void Collider::OnDisable() {
    // Leaves the world it joined, taken from _rt instead of looked up again from the object.
    if (_rt.world)
        _rt.world->RemoveCollider(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
    if (center == _center)
        return;
    _center = center;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == _isTrigger)
        return;
    _isTrigger = trigger;
    // A trigger can hold a different role from a solid collider, so the flag takes the same path
    // as a dimension.
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (_rt.world)
        _rt.world->Invalidate(*this);
}

// True means the caller must leave its field as it is. NaN fails the comparison and is refused
// too.
bool Collider::RefuseNegative(float value, const char* what) {
    if (value >= 0.0f)
        return false;
    // One flag serves all dimensions: after a refused radius, a refused height on the same capsule
    // is silent.
    if (!_warnedNegative) {
        _warnedNegative = true;
        Log::Warning("{} on \"{}\": a negative {} ({}) is refused", TypeName(),
                     GetGameObject().Path(), what, value);
    }
    return true;
}

GameObject& Collider::HitObject() const {
    return _rt.body ? _rt.body->GetGameObject() : GetGameObject();
}

// On false, min and max are left untouched.
bool Collider::Bounds(glm::vec3& min, glm::vec3& max) const {
    if (!_rt.world)
        return false;
    // Comes before the role is read, since applying pending changes can replace the shape, the
    // object and the role.
    _rt.world->Flush();
    btVector3 lo, hi;
    switch (_rt.role) {
        case Role::Static:
        case Role::AttachedTrigger:
            _rt.object->getCollisionShape()->getAabb(_rt.object->getWorldTransform(), lo, hi);
            break;
        case Role::Attached: {
            const btRigidBody* body = _rt.body->Built();
            // The body may have no Bullet object yet, and then there is no transform to place the
            // shape with.
            if (!body)
                return false;
            btTransform t = body->getWorldTransform();
            // In a compound the stored placement is relative to the body, so it is chained on.
            // With childIndex -1 the shape is the body's whole shape and the body's transform is
            // enough.
            if (_rt.childIndex >= 0)
                t = t * ToBt(_rt.position, _rt.rotation);
            // Asks this collider's own shape, as the body's would take in its sibling colliders.
            _rt.shape->getAabb(t, lo, hi);
            break;
        }
        case Role::None:
            return false;
    }
    min = ToGlm(lo);
    max = ToGlm(hi);
    return true;
}

// ---- BoxCollider ------------------------------------------------------------------------

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>().Field("size", &BoxCollider::_size);
}

void BoxCollider::SetSize(const glm::vec3& size) {
    // The smallest component decides, so (1, -2, 3) is refused whole.
    if (RefuseNegative(std::min({size.x, size.y, size.z}), "size"))
        return;
    if (size == _size.Get())
        return;
    _size = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& lossyScale) {
    // Bullet takes half extents. The absolute scale keeps a mirrored object's box positive, and a
    // flat side is raised to kMinExtent.
    const glm::vec3 half =
        glm::max(_size.Get() * glm::abs(lossyScale) * 0.5f, glm::vec3(kMinExtent));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // The margin lies inside the extents; a small box gets a small one so it keeps its
    // corners instead of turning into a pebble.
    box->setMargin(std::min(kMaxBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
    return box;
}

// ---- SphereCollider -----------------------------------------------------------------------

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>().Field("radius", &SphereCollider::_radius);
}

void SphereCollider::SetRadius(float radius) {
    if (RefuseNegative(radius, "radius") || radius == _radius.Get())
        return;
    _radius = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const glm::vec3& lossyScale) {
    const glm::vec3 s = glm::abs(lossyScale);
    // Radius 0.5 under scale (1, -3, 2) gives 1.5.
    const float r = std::max(_radius.Get() * std::max({s.x, s.y, s.z}), kMinExtent);
    return std::make_unique<btSphereShape>(r);
}

// ---- CapsuleCollider ----------------------------------------------------------------------

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>()
        .Field("radius", &CapsuleCollider::_radius)
        .Field("height", &CapsuleCollider::_height)
        .Field("direction", &CapsuleCollider::_direction);
}

void CapsuleCollider::SetRadius(float radius) {
    if (RefuseNegative(radius, "radius") || radius == _radius.Get())
        return;
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (RefuseNegative(height, "height") || height == _height.Get())
        return;
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    if (direction == _direction)
        return;
    _direction = direction;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& lossyScale) {
    const glm::vec3 s = glm::abs(lossyScale);
    const int axis = static_cast<int>(_direction);
    // The two cross axes follow by wrapping round: for Y (1) they are 2 and 0. This relies on
    // CapsuleDirection keeping the order X, Y, Z.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::max(_radius.Get() * across, kMinExtent);
    // Bullet wants the length between the cap centres, not end to end: height 2 with radius 0.5
    // gives 1. Height 0.8 would give -0.2 and is clamped to 0, leaving a sphere.
    const float cylinder = std::max(_height.Get() * s[axis] - 2.0f * r, 0.0f);
    switch (_direction) {
        case CapsuleDirection::X:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case CapsuleDirection::Z:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        case CapsuleDirection::Y:
            break;
    }
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace Platform
