/*
 * Mirrors colliders, rigid bodies and joints into a Bullet world and carries the simulated poses
 * back to their transforms. Adding a component only marks it dirty, and invalidating it also takes
 * its old state out of Bullet; Build then makes colliders, bodies and joints, in that order. A
 * step syncs moved transforms into Bullet, simulates, writes poses back, and only then collects
 * contacts and dispatches. Solid colliders under a body become part of its shape, while static
 * colliders and triggers get collision objects of their own. The components own their Bullet
 * objects, which must leave Bullet before they are freed.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"

namespace Platform {

namespace {

// The friction of the default material level content was tuned with.
constexpr float kFriction = 0.6f;
// A body needs some mass; zero would turn it into a static object behind Bullet's back.
constexpr float kMinMass = 1e-7f;

// Bullet's damping d keeps (1 - d)^dt of the velocity per step; drag keeps 1 / (1 + drag·dt).
btScalar BulletDamping(float drag, float dt) {
    // No drag or no step length means no damping; this also keeps 1 / dt below finite.
    if (drag <= 0.0f || dt <= 0.0f)
        return 0;
    const double kept = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    // Solves (1 - d)^dt = kept for d. With drag 1 and dt 0.02, kept is 1 / 1.02, about 0.980; to
    // the power 50 that is about 0.372, so d is about 0.628.
    return static_cast<btScalar>(std::clamp(1.0 - std::pow(kept, 1.0 / dt), 0.0, 1.0));
}

// Keeps the order of the remaining entries, which _writeOrder relies on. A value that is not in
// the list changes nothing.
template <typename T>
void EraseValue(std::vector<T*>& list, const T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

// Which pairs Bullet may even consider: the layer matrix, and nothing that could neither
// move nor report (two static colliders; two solid colliders neither of which is dynamic;
// the parts of one body).
struct PhysicsWorld::PairFilter : public btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both directions must pass. The test is for zero, not for sign, so layer 31, whose group
        // bit is the sign bit of the int, works like the others.
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        const PhysicsLink* a = LinkOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const PhysicsLink* b = LinkOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // An object without a link is judged by its layers alone.
        if (!a || !b)
            return true;
        if (a->body && a->body == b->body)
            return false;
        // Triggers are handled before the dynamic flags are read: a kinematic body has dynamic
        // false, yet a static trigger must still notice it. With no body on either side, as for a
        // static trigger and a static collider, the pair is dropped.
        if (a->trigger || b->trigger)
            return a->body || b->body;
        return a->dynamic || b->dynamic;
    }
};

// Get() may yield null, and then this and Rigidbody() return null too, so callers have to check
// the result.
GameObject* RaycastHit::HitObject() const {
    Collider* c = collider.Get();
    return c ? &c->HitObject() : nullptr;
}

RigidBody* RaycastHit::Rigidbody() const {
    Collider* c = collider.Get();
    return c ? c->AttachedRigidbody() : nullptr;
}

// ---- life ---------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
    _layerMasks.fill(kAllLayers);
    // The parts are made in the order they need one another, since the dynamics world is built on
    // the other four. The destructor frees them in reverse.
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _dynamics = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(),
                                                          _solver.get(), _configuration.get());
    _dynamics->setGravity(ToBt(_gravity));
    // The pair cache keeps a raw pointer to the filter. The destructor frees the broadphase, which
    // owns that cache, while _pairFilter still exists.
    _pairFilter = std::make_unique<PairFilter>();
    _dynamics->getPairCache()->setOverlapFilterCallback(_pairFilter.get());
    // Static colliders are asleep and only moved by us (we update their bounds then), so
    // Bullet need not recompute a thousand unchanged boxes every step.
    _dynamics->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still in the world (the engine tears the scenes down first, so normally
    // nothing) is let go, leaving the components free of pointers into us.
    while (!_joints.empty())
        RemoveJoint(*_joints.back());
    // The joints have gone by now, so no constraint still refers to a body. RemoveBody leaves its
    // colliders in _colliders, unbuilt, and the next loop lets go of them.
    while (!_bodies.empty())
        RemoveBody(*_bodies.back());
    while (!_colliders.empty())
        RemoveCollider(*_colliders.back());
    // The dynamics world goes first because its destructor still reaches into the broadphase and
    // the dispatcher.
    _dynamics.reset();
    _solver.reset();
    _broadphase.reset();
    _dispatcher.reset();
    _configuration.reset();
}

// ---- settings -------------------------------------------------------------------------------

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _gravity = gravity;
    _dynamics->setGravity(ToBt(gravity));
    for (RigidBody* b : _bodies) {
        if (b->_rt.body && b->_useGravity && !b->_isKinematic)
            b->_rt.body->activate(true);
    }
}

// Layers out of range answer false, as if the pair did collide. Reading only layer a's mask is
// enough, because the code that writes the matrix keeps it symmetric.
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount)
        return false;
    return (_layerMasks[static_cast<std::size_t>(a)] & (1u << b)) == 0;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::Warning("IgnoreLayerCollision: layers {} and {} are not both in 0..31", a, b);
        return;
    }
    // An unchanged pair stops here, since Refilter is costly: it takes every object out of Bullet
    // and puts it back.
    if (GetIgnoreLayerCollision(a, b) == ignore)
        return;
    auto& ma = _layerMasks[static_cast<std::size_t>(a)];
    auto& mb = _layerMasks[static_cast<std::size_t>(b)];
    // For layers 8 and 9, bit 9 of layer 8's mask and bit 8 of layer 9's change together. When a
    // equals b, both references name one mask and the second line merely repeats the first.
    if (ignore) {
        ma &= ~(1u << b);
        mb &= ~(1u << a);
    } else {
        ma |= 1u << b;
        mb |= 1u << a;
    }
    Refilter();
}

void PhysicsWorld::ResetLayerCollisions() {
    if (std::all_of(_layerMasks.begin(), _layerMasks.end(),
                    [](std::uint32_t m) { return m == kAllLayers; }))
        return;
    _layerMasks.fill(kAllLayers);
    Refilter();
}

void PhysicsWorld::SetLayerCollisionMasks(const std::array<std::uint32_t, kLayerCount>& masks) {
    std::array<std::uint32_t, kLayerCount> symmetric{};
    for (int a = 0; a < kLayerCount; ++a) {
        for (int b = 0; b < kLayerCount; ++b) {
            // A pair survives only if both sides allow it. If masks[8] lacks bit 9 while masks[9]
            // has bit 8, neither bit is set in the result, so a caller can part two layers by
            // clearing one side.
            if ((masks[static_cast<std::size_t>(a)] & (1u << b)) &&
                (masks[static_cast<std::size_t>(b)] & (1u << a)))
                symmetric[static_cast<std::size_t>(a)] |= 1u << b;
        }
    }
    if (symmetric == _layerMasks)
        return;
    _layerMasks = symmetric;
    Refilter();
}

// A layer out of range collides with nothing here, whereas BulletMask clamps it to the nearest
// valid one, so that an object with such a layer still has a usable mask in Bullet.
std::uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
    return layer >= 0 && layer < kLayerCount ? _layerMasks[static_cast<std::size_t>(layer)] : 0u;
}

std::uint32_t PhysicsWorld::BulletMask(int layer) const {
    return _layerMasks[static_cast<std::size_t>(std::clamp(layer, 0, kLayerCount - 1))];
}

// Group and mask clamp the layer alike, so they agree: 40 is filed as layer 31 and -1 as layer 0.
// The rigid flag must match the object's real type, because the cast is unchecked, and
// RemoveFromBullet has to be given the same flag.
void PhysicsWorld::AddToBullet(btCollisionObject& object, int layer, bool rigid) {
    const int group = static_cast<int>(1u << std::clamp(layer, 0, kLayerCount - 1));
    const int mask = static_cast<int>(BulletMask(layer));
    if (rigid)
        _dynamics->addRigidBody(static_cast<btRigidBody*>(&object), group, mask);
    else
        _dynamics->addCollisionObject(&object, group, mask);
}

void PhysicsWorld::RemoveFromBullet(btCollisionObject& object, bool rigid) {
    if (rigid)
        _dynamics->removeRigidBody(static_cast<btRigidBody*>(&object));
    else
        _dynamics->removeCollisionObject(&object);
}

// The broadphase only looks for new pairs among proxies that move, so a matrix change
// takes every object out and puts it back with its new mask.
void PhysicsWorld::Refilter() {
    // Only static colliders and triggers have an object of their own; attached ones go out and in
    // with their body. The recorded layer is used, so a layer changed since then is left for
    // SyncTransforms to notice.
    for (Collider* c : _colliders) {
        if (c->_rt.object) {
            RemoveFromBullet(*c->_rt.object, false);
            AddToBullet(*c->_rt.object, c->_rt.layer, false);
        }
    }
    for (RigidBody* b : _bodies) {
        if (b->_rt.inWorld) {
            RemoveFromBullet(*b->_rt.body, true);
            AddToBullet(*b->_rt.body, b->_rt.layer, true);
        }
    }
}

// ---- membership -----------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    PLATFORM_CHECK(c._rt.world == nullptr, "collider on \"{}\" joined a physics world twice",
                   c.GetGameObject().Path());
    c._rt.world = this;
    // The slot is the collider's index in _colliders, which lets RemoveCollider find it without a
    // search. Ids come from one counter shared with the bodies.
    c._rt.slot = _colliders.size();
    c._rt.id = _nextId++;
    c._rt.dirty = true;
    _colliders.push_back(&c);
    _structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c._rt.world != this)
        return;
    TearDown(c);
    PLATFORM_CHECK(c._rt.slot < _colliders.size() && _colliders[c._rt.slot] == &c,
                   "collider on \"{}\" lost its place in the physics world",
                   c.GetGameObject().Path());
    // The last collider fills the gap, so nothing else has to shift: removing slot 1 of 5 moves
    // the one in slot 4 there. If c is itself the last, it is written onto itself and popped, and
    // its slot is cleared below.
    Collider* last = _colliders.back();
    _colliders[c._rt.slot] = last;
    last->_rt.slot = c._rt.slot;
    _colliders.pop_back();
    // Noted here because the id is zeroed just below.
    _departed.push_back(c._rt.id);
    c._rt.world = nullptr;
    c._rt.slot = static_cast<std::size_t>(-1);
    c._rt.id = 0;
    c._rt.dirty = false;
    c._listeners.Clear();
}

void PhysicsWorld::AddBody(RigidBody& b) {
    PLATFORM_CHECK(b._rt.world == nullptr, "rigid body on \"{}\" joined a physics world twice",
                   b.GetGameObject().Path());
    b._rt.world = this;
    b._rt.slot = _bodies.size();
    b._rt.id = _nextId++;
    b._rt.dirty = true;
    _bodies.push_back(&b);
    _structureDirty = true;
    _writeOrderDirty = true;
    // Colliders beneath that are static or belong to a body higher up now belong to this.
    std::vector<Collider*> below;
    b.GetGameObject().GetComponentsInChildren(below);
    for (Collider* c : below) {
        if (c->_rt.world != this || !c->CanJoinRigidBody())
            continue;
        // True when the present owner sits above the new body. On the path A/B/C, with a body on A
        // and a collider on C, adding a body to B takes the collider from A; had C a body of its
        // own, it would keep the collider.
        const bool higherBody = c->_rt.body && c->_rt.body != &b &&
                                b.GetGameObject().IsDescendantOf(&c->_rt.body->GetGameObject());
        if (c->_rt.role == Collider::Role::Static || higherBody)
            Invalidate(*c);
    }
}

void PhysicsWorld::RemoveBody(RigidBody& b) {
    if (b._rt.world != this)
        return;
    TakeBodyOut(b);
    // Its colliders look for their place anew (static, or a body higher up).
    for (Collider* c : b._rt.attached) {
        // The fields are cleared directly because TearDown would erase from the attached list
        // while it is being walked, and would ready this body for a rebuild although it is
        // leaving.
        c->_rt.shape.reset();
        c->_rt.role = Collider::Role::None;
        c->_rt.body = nullptr;
        c->_rt.childIndex = -1;
        c->_rt.link = {};
        c->_rt.dirty = true;
    }
    // A copy, because TearDown erases each trigger from b._rt.triggers.
    const std::vector<Collider*> triggers = b._rt.triggers;
    for (Collider* c : triggers) {
        TearDown(*c);
        c->_rt.dirty = true;
    }
    _structureDirty = true;
    PLATFORM_CHECK(b._rt.slot < _bodies.size() && _bodies[b._rt.slot] == &b,
                   "rigid body on \"{}\" lost its place in the physics world",
                   b.GetGameObject().Path());
    RigidBody* last = _bodies.back();
    _bodies[b._rt.slot] = last;
    last->_rt.slot = b._rt.slot;
    _bodies.pop_back();
    EraseValue(_writeOrder, &b);
    // This frees the btRigidBody and forgets world, slot and id, so it has to follow everything
    // above that uses them.
    b._rt = RigidBody::Runtime{};
    b._velocity = glm::vec3(0.0f);
    b._angularVelocity = glm::vec3(0.0f);
    b._listeners.Clear();
}

void PhysicsWorld::AddJoint(Joint& j) {
    PLATFORM_CHECK(j._world == nullptr, "joint on \"{}\" joined a physics world twice",
                   j.GetGameObject().Path());
    j._world = this;
    j._slot = _joints.size();
    j._dirty = true;
    j._framesTaken = false;
    _joints.push_back(&j);
    _structureDirty = true;
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    if (j._world != this)
        return;
    RemoveConstraint(j);
    PLATFORM_CHECK(j._slot < _joints.size() && _joints[j._slot] == &j,
                   "joint on \"{}\" lost its place in the physics world", j.GetGameObject().Path());
    Joint* last = _joints.back();
    _joints[j._slot] = last;
    last->_slot = j._slot;
    _joints.pop_back();
    j._world = nullptr;
    j._slot = static_cast<std::size_t>(-1);
    j._dirty = false;
}

// For changes that need the collider built anew. Its old state leaves Bullet at once, and Build
// later finds the dirty mark. A collider in no world is left alone, since AddCollider marks it
// dirty when it joins.
void PhysicsWorld::Invalidate(Collider& c) {
    if (c._rt.world != this)
        return;
    TearDown(c);
    c._rt.dirty = true;
    _structureDirty = true;
}

// The btRigidBody, with its velocity, and the attached colliders are kept. Only the place in
// Bullet's world and the joints' constraints are given up until BuildBody runs.
void PhysicsWorld::Invalidate(RigidBody& b) {
    if (b._rt.world != this)
        return;
    TakeBodyOut(b);
    b._rt.dirty = true;
    _structureDirty = true;
}

void PhysicsWorld::Invalidate(Joint& j) {
    if (j._world != this)
        return;
    RemoveConstraint(j);
    j._dirty = true;
    _structureDirty = true;
}

// Takes whatever the collider has in Bullet out, so it can be rebuilt or let go.
void PhysicsWorld::TearDown(Collider& c) {
    switch (c._rt.role) {
        case Collider::Role::Static:
        case Collider::Role::AttachedTrigger:
            // The object leaves Bullet before it is freed, and is freed before the shape it points
            // to, which goes at the end of this method.
            RemoveFromBullet(*c._rt.object, false);
            c._rt.object.reset();
            if (c._rt.body)
                EraseValue(c._rt.body->_rt.triggers, &c);
            break;
        case Collider::Role::Attached: {
            RigidBody& b = *c._rt.body;
            EraseValue(b._rt.attached, &c);
            // The body's shape holds ours: it leaves Bullet and is rebuilt without it.
            TakeBodyOut(b);
            // The btRigidBody outlives this collider, so it is pointed at the empty shape before
            // the compound and the collider's own shape are freed. Otherwise it would hold a
            // dangling pointer until BuildBody sets a new shape.
            if (b._rt.body) {
                if (!b._rt.empty)
                    b._rt.empty = std::make_unique<btEmptyShape>();
                b._rt.body->setCollisionShape(b._rt.empty.get());
            }
            b._rt.compound.reset();
            b._rt.direct = false;
            b._rt.dirty = true;
            _structureDirty = true;
            break;
        }
        case Collider::Role::None:
            break;
    }
    c._rt.shape.reset();
    c._rt.role = Collider::Role::None;
    c._rt.body = nullptr;
    c._rt.childIndex = -1;
    c._rt.link = {};
}

void PhysicsWorld::TakeBodyOut(RigidBody& b) {
    // Constraints refer to the body and so go before it does. The list is copied because
    // RemoveConstraint erases from it, and each joint is marked dirty so that Build makes its
    // constraint again.
    const std::vector<Joint*> joints = b._rt.joints;
    for (Joint* j : joints) {
        RemoveConstraint(*j);
        j->_dirty = true;
        _structureDirty = true;
    }
    if (b._rt.inWorld) {
        RemoveFromBullet(*b._rt.body, true);
        b._rt.inWorld = false;
    }
}

// Also takes the joint off the lists of both bodies, either of which may be null. The dirty mark
// is left to the callers, though Build retries any joint that has no constraint.
void PhysicsWorld::RemoveConstraint(Joint& j) {
    if (!j._constraint)
        return;
    _dynamics->removeConstraint(j._constraint.get());
    j._constraint.reset();
    if (j._bodyA)
        EraseValue(j._bodyA->_rt.joints, &j);
    if (j._bodyB)
        EraseValue(j._bodyB->_rt.joints, &j);
    j._bodyA = nullptr;
    j._bodyB = nullptr;
}

// ---- building -------------------------------------------------------------------------------

void PhysicsWorld::Build() {
    // The order of the three loops matters. BuildCollider can take a body out and mark it dirty,
    // BuildBody needs the shapes and the attached list filled by then, and taking a body out drops
    // its constraints, so joints come last.
    for (std::size_t i = 0; i < _colliders.size(); ++i) {
        if (_colliders[i]->_rt.dirty)
            BuildCollider(*_colliders[i]);
    }
    for (std::size_t i = 0; i < _bodies.size(); ++i) {
        if (_bodies[i]->_rt.dirty)
            BuildBody(*_bodies[i]);
    }
    // A joint waits for both its bodies: every build gives the waiting ones another try.
    for (std::size_t i = 0; i < _joints.size(); ++i) {
        if (_joints[i]->_dirty || !_joints[i]->_constraint)
            BuildJoint(*_joints[i]);
    }
    _structureDirty = false;
}

// The search starts at the object itself and climbs, so a body on the collider's own object wins
// over one higher up. Bodies that are not in this world are passed over.
RigidBody* PhysicsWorld::NearestBody(const GameObject& object) const {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        for (const auto& component : o->Components()) {
            auto* body = dynamic_cast<RigidBody*>(component.get());
            if (body && body->_rt.world == this)
                return body;
        }
    }
    return nullptr;
}

// Expects a collider that has been torn down, since it adds to the body's lists without looking
// for an old entry. The dirty mark is cleared first, so one without a shape is not tried again at
// every build.
void PhysicsWorld::BuildCollider(Collider& c) {
    c._rt.dirty = false;
    GameObject& o = c.GetGameObject();
    const Placement p = PlacementOf(o);
    c._rt.scale = p.scale;
    c._rt.layer = o.Layer();
    c._rt.chain = p.chain;
    c._rt.shape = c.BuildShape(p.scale);
    if (!c._rt.shape)
        return;  // nothing to collide with (an empty mesh): stays out until it changes
    RigidBody* body = c.CanJoinRigidBody() ? NearestBody(o) : nullptr;

    // A solid collider gets no object of its own. It joins the body's list and leaves the rest to
    // BuildBody, which Build runs afterwards, so several colliders joining one body cost a single
    // rebuild.
    if (body && !c._isTrigger) {
        c._rt.role = Collider::Role::Attached;
        c._rt.body = body;
        body->_rt.attached.push_back(&c);
        TakeBodyOut(*body);
        body->_rt.dirty = true;
        return;
    }

    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c._rt.shape.get());
    object->setWorldTransform(ToBt(p.position + p.rotation * (c._center * p.scale), p.rotation));
    object->setInterpolationWorldTransform(object->getWorldTransform());
    // A trigger on a body stays a separate object because the no-response flag counts for a whole
    // object, and the body's solid parts must still push. It is kinematic because its pose is set
    // from outside, by SyncTransforms and WriteBack.
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c._isTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Static objects sleep (Bullet then skips pairs of two of them and their bounds);
    // a trigger riding on a body must stay awake to see what it enters.
    object->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    object->setFriction(kFriction);
    c._rt.link = {&c, body, false, c._isTrigger};
    object->setUserPointer(&c._rt.link);
    c._rt.position = p.position;
    c._rt.rotation = p.rotation;
    c._rt.role = body ? Collider::Role::AttachedTrigger : Collider::Role::Static;
    c._rt.body = body;
    if (body)
        body->_rt.triggers.push_back(&c);
    AddToBullet(*object, c._rt.layer, false);
    c._rt.object = std::move(object);
    // A sleeping body does not react until it is woken, so a new static collider has to rouse
    // those near it.
    if (!body)
        WakeBodiesAround(*c._rt.object);
}

void PhysicsWorld::BuildBody(RigidBody& b) {
    b._rt.dirty = false;
    TakeBodyOut(b);
    GameObject& o = b.GetGameObject();
    const Placement p = PlacementOf(o);
    b._rt.layer = o.Layer();
    b._rt.chain = p.chain;
    b._rt.depth = p.depth;
    _writeOrderDirty = true;

    // The shape: one collider on the body's own object is the body's shape, its centre the
    // centre of mass; several make a compound about the object's origin.
    btCollisionShape* shape = nullptr;
    auto& attached = b._rt.attached;
    b._rt.compound.reset();
    b._rt.direct = false;
    b._rt.offset = glm::vec3(0.0f);
    // A lone collider on a child object takes the compound branch instead, because its pose can
    // differ from the body's.
    if (attached.size() == 1 && &attached.front()->GetGameObject() == &o) {
        Collider& c = *attached.front();
        b._rt.direct = true;
        // Bullet's body sits at the shape's centre. With the object unrotated at (0, 5, 0), scale
        // 2 and centre (0, 1, 0), the offset is (0, 2, 0) and Bullet's body is at (0, 7, 0);
        // WriteBack takes the offset off again.
        b._rt.offset = c._center * p.scale;
        c._rt.childIndex = -1;
        shape = c._rt.shape.get();
    } else if (!attached.empty()) {
        b._rt.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(attached.size()));
        const glm::quat toBody = glm::inverse(p.rotation);
        for (std::size_t i = 0; i < attached.size(); ++i) {
            Collider& c = *attached[i];
            const Placement cp = PlacementOf(c.GetGameObject());
            const glm::vec3 centre = cp.position + cp.rotation * (c._center * cp.scale);
            // The world centre is brought into the body's frame. For a body at (2, 0, 0) turned 90
            // degrees about y, a centre at (2, 0, 3) differs by (0, 0, 3), which the inverse
            // rotation turns into (-3, 0, 0).
            c._rt.position = toBody * (centre - p.position);
            c._rt.rotation = glm::normalize(toBody * cp.rotation);
            // Child i of the compound is attached[i], and SyncTransforms moves the part by this
            // number. A collider that leaves shifts the rest of the list, but TearDown also drops
            // the compound, so the parts are numbered afresh.
            c._rt.childIndex = static_cast<int>(i);
            b._rt.compound->addChildShape(ToBt(c._rt.position, c._rt.rotation), c._rt.shape.get());
        }
        shape = b._rt.compound.get();
    } else {
        if (!b._rt.empty)
            b._rt.empty = std::make_unique<btEmptyShape>();
        shape = b._rt.empty.get();
    }

    // A rebuild keeps the btRigidBody and with it the current velocity; only a new one starts from
    // _velocity and _angularVelocity. The mass of 1 lasts until ApplyBodySettings, further down,
    // sets the real one.
    btRigidBody* rb = b._rt.body.get();
    if (!rb) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        info.m_friction = kFriction;
        b._rt.body = std::make_unique<btRigidBody>(info);
        rb = b._rt.body.get();
        rb->setLinearVelocity(ToBt(b._velocity));
        rb->setAngularVelocity(ToBt(b._angularVelocity));
    } else {
        rb->setCollisionShape(shape);
    }
    const btTransform pose = ToBt(p.position + p.rotation * b._rt.offset, p.rotation);
    rb->setWorldTransform(pose);
    rb->setInterpolationWorldTransform(pose);
    b._rt.position = p.position;
    b._rt.rotation = p.rotation;

    // Both flags are cleared first, so a body that has turned from kinematic to dynamic does not
    // keep the old one.
    int flags = rb->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b._isKinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb->setCollisionFlags(flags);
    ApplyBodySettings(b);
    // Forced, because Bullet's plain setter does not leave DISABLE_DEACTIVATION: a body that used
    // to be kinematic would never sleep again.
    rb->forceActivationState(b._isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rb->activate(true);
    // With a compound the link names no collider, since one Bullet object then stands for several.
    b._rt.link = {b._rt.direct ? attached.front() : nullptr, &b, !b._isKinematic, false};
    for (Collider* c : attached)
        c->_rt.link = b._rt.link;
    rb->setUserPointer(&b._rt.link);
    // Added only after mass and flags are set, because Bullet decides at this point, by the static
    // flag, whether the body goes on its list of moving ones.
    AddToBullet(*rb, b._rt.layer, true);
    b._rt.inWorld = true;
    b._rt.wasActive = true;
}

// Does nothing until BuildBody has made the btRigidBody. BuildBody calls this while the body is
// still outside Bullet's world, so the activation at the end is for settings changed later.
void PhysicsWorld::ApplyBodySettings(RigidBody& b) {
    btRigidBody* rb = b._rt.body.get();
    if (!rb)
        return;
    if (b._isKinematic) {
        rb->setMassProps(0, btVector3(0, 0, 0));
        // setMassProps(0) marks the body static; a kinematic one must stay in Bullet's list
        // of moving bodies, or it would carry nothing along.
        rb->setCollisionFlags((rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        const float mass = std::max(b._mass.Get(), kMinMass);
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = rb->getCollisionShape();
        // An empty shape has no extent to derive inertia from. The unit cube's is mass · (1 + 1) /
        // 12 on each axis, so a mass of 3 gets 0.5.
        if (shape && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
            shape->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a unit cube's
        rb->setMassProps(mass, inertia);
    }
    rb->updateInertiaTensor();
    // Until a step length is known, 0.02 is used; Step converts the drag again when the real
    // length differs from _dampingStep.
    const float dt = _dampingStep > 0.0f ? _dampingStep : 0.02f;
    rb->setDamping(BulletDamping(b._drag, dt), BulletDamping(b._angularDrag, dt));
    // The flag makes Bullet pass the body by when world gravity is set or the body is added, so
    // the zero given in the other branch stays.
    if (b._useGravity && !b._isKinematic) {
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(ToBt(_gravity));
    } else {
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
    rb->setAngularFactor(b._freezeRotation ? 0.0f : 1.0f);
    if (!b._isKinematic && b._rt.inWorld)
        rb->activate(true);
}

void PhysicsWorld::WakeBodiesAround(const btCollisionObject& object) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (btRigidBody* body = btRigidBody::upcast(o);
                body && !body->isStaticOrKinematicObject())
                body->activate(true);
            return true;
        }
    } waker;
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    // A body resting on the collider may touch it without its box overlapping, so the box is
    // widened by kContactOffset on every side.
    const btVector3 slack(kContactOffset, kContactOffset, kContactOffset);
    _broadphase->aabbTest(lo - slack, hi + slack, waker);
}

// ---- stepping -------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    // Flush runs at both ends because the loops compare against what has been built, and may
    // themselves invalidate colliders and bodies.
    Flush();
    for (std::size_t i = 0; i < _colliders.size(); ++i) {
        Collider& c = *_colliders[i];
        if (c._rt.role == Collider::Role::None)
            continue;
        const GameObject& o = c.GetGameObject();
        const Placement p = PlacementOf(o);
        if (p.chain != c._rt.chain || p.scale != c._rt.scale || o.Layer() != c._rt.layer) {
            Invalidate(c);  // a new parent may mean a new body; a new scale a new shape
            continue;
        }
        if (c._rt.role == Collider::Role::Attached) {
            RigidBody& b = *c._rt.body;
            if (c._rt.childIndex < 0 || !b._rt.compound)
                continue;  // the body's own shape (it moves with the body), or being rebuilt
            const Placement bp = PlacementOf(b.GetGameObject());
            const glm::quat toBody = glm::inverse(bp.rotation);
            const glm::vec3 centre = p.position + p.rotation * (c._center * p.scale);
            const glm::vec3 rel = toBody * (centre - bp.position);
            const glm::quat relRot = glm::normalize(toBody * p.rotation);
            // The comparison is relative to the body, so moving the body with all its parts
            // changes nothing here; only a part moved against its body updates the compound.
            if (SamePose(rel, relRot, c._rt.position, c._rt.rotation))
                continue;
            c._rt.position = rel;
            c._rt.rotation = relRot;
            b._rt.compound->updateChildTransform(c._rt.childIndex, ToBt(rel, relRot), true);
            if (b._rt.inWorld)
                _dynamics->updateSingleAabb(b._rt.body.get());
            continue;
        }
        if (SamePose(p.position, p.rotation, c._rt.position, c._rt.rotation))
            continue;
        c._rt.position = p.position;
        c._rt.rotation = p.rotation;
        btCollisionObject& object = *c._rt.object;
        // Bodies asleep on a static collider, or in its way, wake when it moves.
        const bool isStatic = c._rt.role == Collider::Role::Static;
        // This call searches around the old pose and the one after the move around the new, so
        // bodies at either place wake.
        if (isStatic)
            WakeBodiesAround(object);
        object.setWorldTransform(ToBt(p.position + p.rotation * (c._center * p.scale), p.rotation));
        _dynamics->updateSingleAabb(&object);
        if (isStatic)
            WakeBodiesAround(object);
    }
    for (std::size_t i = 0; i < _bodies.size(); ++i) {
        RigidBody& b = *_bodies[i];
        if (!b._rt.inWorld)
            continue;
        const GameObject& o = b.GetGameObject();
        // Group and mask are fixed when an object is added to Bullet, so a new layer means taking
        // the body out and adding it again.
        if (o.Layer() != b._rt.layer) {
            Invalidate(b);
            continue;
        }
        const Placement p = PlacementOf(o);
        // Scale needs no check here: a rescaled attached collider was invalidated in the loop
        // above, which took its body out of Bullet too.
        if (p.chain != b._rt.chain) {
            b._rt.chain = p.chain;
            b._rt.depth = p.depth;
            _writeOrderDirty = true;
        }
        if (SamePose(p.position, p.rotation, b._rt.position, b._rt.rotation))
            continue;
        b._rt.position = p.position;
        b._rt.rotation = p.rotation;
        btRigidBody& rb = *b._rt.body;
        const btTransform pose = ToBt(p.position + p.rotation * b._rt.offset, p.rotation);
        rb.setWorldTransform(pose);
        // A kinematic body keeps its last pose as the interpolation pose: Bullet derives its
        // velocity from the two. A dynamic body moved by hand is placed, not flung.
        if (!b._isKinematic) {
            rb.setInterpolationWorldTransform(pose);
            rb.activate(true);
        }
        _dynamics->updateSingleAabb(&rb);
    }
    Flush();
}

void PhysicsWorld::SortWriteOrder() {
    // Bodies of equal depth go by id, the order in which they joined, so the result does not
    // depend on _bodies, whose order changes with removals.
    _writeOrder = _bodies;
    std::sort(_writeOrder.begin(), _writeOrder.end(), [](const RigidBody* a, const RigidBody* b) {
        return a->_rt.depth != b->_rt.depth ? a->_rt.depth < b->_rt.depth : a->_rt.id < b->_rt.id;
    });
    _writeOrderDirty = false;
}

// Poses out, parents before children: a child's world pose is only right once its
// parent's is written.
void PhysicsWorld::WriteBack() {
    if (_writeOrderDirty)
        SortWriteOrder();
    for (RigidBody* b : _writeOrder) {
        // A kinematic body follows its transform, so there is nothing to write back.
        if (!b->_rt.inWorld || b->_isKinematic)
            continue;
        btRigidBody& rb = *b->_rt.body;
        const bool active = rb.isActive();
        // A body that has just fallen asleep is written once more, to give its transform the
        // resting pose. Active last time and asleep now passes; asleep both times is skipped.
        if (!active && !b->_rt.wasActive)
            continue;
        b->_rt.wasActive = active;
        const btTransform& pose = rb.getWorldTransform();
        const glm::quat rotation = ToGlm(pose.getRotation());
        Transform& t = b->GetTransform();
        t.SetPosition(ToGlm(pose.getOrigin()) - rotation * b->_rt.offset);
        t.SetRotation(rotation);
        // What the transform now says, to the bit, so only a real move is seen next step.
        if (b->GetGameObject().Parent()) {
            b->_rt.position = t.Position();
            b->_rt.rotation = t.Rotation();
        } else {
            b->_rt.position = t.LocalPosition();
            b->_rt.rotation = t.LocalRotation();
        }
        // Triggers follow the transform just written, so they come after it. Recording their pose
        // keeps SyncTransforms from taking it for a new move.
        for (Collider* c : b->_rt.triggers) {
            const Placement p = PlacementOf(c->GetGameObject());
            c->_rt.position = p.position;
            c->_rt.rotation = p.rotation;
            c->_rt.object->setWorldTransform(
                ToBt(p.position + p.rotation * (c->_center * p.scale), p.rotation));
            _dynamics->updateSingleAabb(c->_rt.object.get());
        }
    }
}

void PhysicsWorld::Step(float dt) {
    if (_stepping || _dispatching) {
        Log::Warning("PhysicsWorld: a step from inside a step or a notification is ignored");
        return;
    }
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.0f))
        return;
    // The damping value depends on the step length, so a new dt converts every built body's drag
    // again. Bodies built during SyncTransforms read _dampingStep, which is why it is set before
    // that call.
    if (dt != _dampingStep) {
        _dampingStep = dt;
        for (RigidBody* b : _bodies) {
            if (b->_rt.body)
                b->_rt.body->setDamping(BulletDamping(b->_drag, dt),
                                        BulletDamping(b->_angularDrag, dt));
        }
    }
    _stepping = true;
    SyncTransforms();
    // With 0 as the sub-step limit Bullet takes exactly one step of dt, with no time left over and
    // no interpolated poses, so WriteBack reads the final state.
    _dynamics->stepSimulation(dt, 0, dt);
    WriteBack();
    CollectContacts();
    Diff();
    _stepping = false;
    Dispatch();
}

// Flush comes first because an invalidated object has already left Bullet and would be missing
// from the count. Solid colliders on a body are not counted apart from it.
int PhysicsWorld::BulletObjectCount() {
    Flush();
    return _dynamics->getNumCollisionObjects();
}

// A joint still waiting for a body has no constraint and is not counted.
int PhysicsWorld::BulletConstraintCount() {
    Flush();
    return _dynamics->getNumConstraints();
}

}  // namespace Platform
