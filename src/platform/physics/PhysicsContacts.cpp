// Contact and trigger notifications: which collider pairs touch after a step, how that
// differs from the step before, and the calls to the listeners of both sides.
#include <algorithm>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace Platform {

namespace {

// Pairs are ordered by their colliders' ids; a pair that turned from solid to trigger (or
// back) is another pair: the old one exits, the new one enters.
template <typename P>
bool KeyLess(const P& x, const P& y) {
    // With ids and trigger flag written together, (3, 7, solid) comes before (3, 7, trigger),
    // which comes before (3, 8, solid). CollectContacts sorts by this order and Diff walks two
    // lists side by side by it, so both must keep using the same comparison.
    if (x.idA != y.idA)
        return x.idA < y.idA;
    if (x.idB != y.idB)
        return x.idB < y.idB;
    return x.trigger < y.trigger;
}

// A collider without a body, or one whose body is out of the world, counts as standing still, so
// Deliver can subtract two velocities without testing either side.
glm::vec3 VelocityOf(const RigidBody* body) {
    if (!body || !body->InWorld())
        return glm::vec3(0.0f);
    return body->Velocity();
}

}  // namespace

// Tokens are recorded for every component in order, but entries only for those that implement
// ICollisionListener. The dynamic_cast is paid here, and Deliver later works from the stored
// token, component and listener pointers.
void ListenerCache::Rebuild(const GameObject& object) {
    _seen.clear();
    _listeners.clear();
    for (const auto& component : object.Components()) {
        _seen.push_back(component->Token());
        if (auto* listener = dynamic_cast<ICollisionListener*>(component.get()))
            _listeners.push_back({component->Token(), component.get(), listener});
    }
}

// Every point of every manifold closer than the contact offset, grouped by collider pair.
void PhysicsWorld::CollectContacts() {
    // The last step's sorted pairs become the ones to compare against, and the swap reuses both
    // vectors' memory. The points are not kept, so the first and count of a previous pair no
    // longer refer to anything valid.
    std::swap(_pairs, _previousPairs);
    _pairs.clear();
    _points.clear();
    const int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        // Bullet keeps a manifold for bodies whose bounds overlap even when they have no contact
        // points.
        if (count == 0)
            continue;
        const PhysicsLink* l0 = LinkOf(m->getBody0());
        const PhysicsLink* l1 = LinkOf(m->getBody1());
        if (!l0 || !l1)
            continue;
        // One trigger side is enough to make the whole pair a trigger pair.
        const bool trigger = l0->trigger || l1->trigger;
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet holds on to points whose surfaces are still slightly apart, so a positive
            // distance is normal here and the contact offset decides what counts as touching.
            if (pt.getDistance() >= kContactOffset)
                continue;
            // A link without a collider belongs to a body with a compound shape, where the point's
            // index names the child that was hit.
            Collider* c0 = l0->collider ? l0->collider : l0->body->ColliderAtChild(pt.m_index0);
            Collider* c1 = l1->collider ? l1->collider : l1->body->ColliderAtChild(pt.m_index1);
            if (!c0 || !c1 || c0 == c1)
                continue;
            // The collider with the lower id becomes a, whichever order Bullet reports the bodies
            // in. Without this, the same pair could have different keys in two steps and show up
            // as an exit and an enter.
            const bool swapped = c0->_rt.id > c1->_rt.id;
            Collider* a = swapped ? c1 : c0;
            Collider* b = swapped ? c0 : c1;
            // Bullet's normal points from body 1 towards body 0.
            const glm::vec3 normal = ToGlm(pt.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
            ContactPoint cp;
            cp.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = normal;
            cp.separation = pt.getDistance();
            cp.thisCollider = a;
            cp.otherCollider = b;
            const glm::vec3 impulse = normal * pt.getAppliedImpulse();
            const auto at = static_cast<std::uint32_t>(_points.size());
            // A point extends the last pair only if it has the same colliders and its points
            // follow on directly, because a pair describes its points as one range of first and
            // count.
            if (!_pairs.empty() && _pairs.back().a == a && _pairs.back().b == b &&
                _pairs.back().first + _pairs.back().count == at) {
                ++_pairs.back().count;
                _pairs.back().impulse += impulse;
            } else {
                Pair p;
                p.idA = a->_rt.id;
                p.idB = b->_rt.id;
                p.a = a;
                p.b = b;
                p.trigger = trigger;
                p.first = at;
                p.count = 1;
                p.impulse = impulse;
                _pairs.push_back(p);
            }
            _points.push_back(cp);
        }
    }
    // Sorting brings the entries of one pair next to each other for the joining below, and gives
    // Diff the order its walk depends on.
    std::sort(_pairs.begin(), _pairs.end(),
              [](const Pair& x, const Pair& y) { return KeyLess(x, y); });
    // One pair from several manifolds (the parts of a mesh, say): its points are joined at
    // the end of the list.
    std::size_t w = 0;
    for (std::size_t r = 0; r < _pairs.size(); ++r) {
        // Say a pair holds points 0 to 1 and appears again with point 5, in a list of 6 points.
        // All three are copied to 6 to 8, first becomes 6 and count 3. The old copies stay in the
        // list but this pair no longer refers to them.
        if (w > 0 && _pairs[w - 1].idA == _pairs[r].idA && _pairs[w - 1].idB == _pairs[r].idB) {
            Pair& into = _pairs[w - 1];
            const auto first = static_cast<std::uint32_t>(_points.size());
            // The points are read by index each time because push_back may move the vector's
            // storage. The count of the joined pair must not change until both loops are done.
            for (std::uint32_t k = 0; k < into.count; ++k)
                _points.push_back(_points[into.first + k]);
            for (std::uint32_t k = 0; k < _pairs[r].count; ++k)
                _points.push_back(_points[_pairs[r].first + k]);
            into.first = first;
            into.count += _pairs[r].count;
            into.impulse += _pairs[r].impulse;
            continue;
        }
        _pairs[w++] = _pairs[r];
    }
    _pairs.resize(w);
}

// This looks at the same receivers as Deliver: the collider's own object, and the body's object
// when that is a different one. The two must agree, or a pair someone listens to would be dropped
// before delivery.
bool PhysicsWorld::HasListeners(Collider& c) {
    if (c._listeners.Any(c.GetGameObject()))
        return true;
    RigidBody* body = c._rt.body;
    return body && &body->GetGameObject() != &c.GetGameObject() &&
           body->_listeners.Any(body->GetGameObject());
}

// Enter for pairs new this step, stay for pairs that go on, exit for pairs that ended
// while both colliders stayed in the world; only pairs someone listens to are kept.
void PhysicsWorld::Diff() {
    // The binary search below needs the ids sorted.
    std::sort(_departed.begin(), _departed.end());
    auto departed = [this](std::uint64_t id) {
        return std::binary_search(_departed.begin(), _departed.end(), id);
    };
    auto note = [this](Kind kind, const Pair& p) {
        if (!HasListeners(*p.a) && !HasListeners(*p.b))
            return;
        Notification n;
        n.kind = kind;
        n.trigger = p.trigger;
        n.idA = p.idA;
        n.idB = p.idB;
        n.a = p.a;
        n.b = p.b;
        // An exit carries no points or impulse, since the points of the step before have been
        // overwritten by now.
        if (kind != Kind::Exit) {
            n.first = p.first;
            n.count = p.count;
            n.impulse = p.impulse;
        }
        _notifications.push_back(std::move(n));
    };
    std::size_t i = 0, j = 0;
    // Both lists are sorted, so one walk sorts out all pairs. With (1,2), (3,4) before and (3,4),
    // (5,6) now, it notes an exit for (1,2), a stay for (3,4) and an enter for (5,6).
    while (i < _previousPairs.size() || j < _pairs.size()) {
        if (j == _pairs.size() ||
            (i < _previousPairs.size() && KeyLess(_previousPairs[i], _pairs[j]))) {
            const Pair& p = _previousPairs[i++];
            // This test must come before note, which follows the pair's collider pointers, and
            // those of a departed collider may no longer be valid.
            if (!departed(p.idA) && !departed(p.idB))
                note(Kind::Exit, p);
        } else if (i == _previousPairs.size() || KeyLess(_pairs[j], _previousPairs[i])) {
            note(Kind::Enter, _pairs[j++]);
        } else {
            note(Kind::Stay, _pairs[j]);
            ++i;
            ++j;
        }
    }
    _departed.clear();
    // Notifications are grouped by kind in the order of the enum's values, and the stable sort
    // keeps the id order within each kind.
    std::stable_sort(_notifications.begin(), _notifications.end(),
                     [](const Notification& x, const Notification& y) { return x.kind < y.kind; });
}

void PhysicsWorld::Dispatch() {
    if (_notifications.empty())
        return;
    _dispatching = true;
    // A notification still holds only if both handles resolve and both colliders carry the ids
    // they had when it was made. A collider that has since been given another id is not the one
    // that touched.
    auto current = [](const Notification& n, Collider*& a, Collider*& b) {
        a = n.a.Get();
        b = n.b.Get();
        return a && b && a->_rt.id == n.idA && b->_rt.id == n.idB;
    };
    for (std::size_t i = 0; i < _notifications.size(); ++i) {
        const Notification& n = _notifications[i];
        Collider* a = nullptr;
        Collider* b = nullptr;
        if (current(n, a, b))
            Deliver(n, *a, *b, false);
        // The pair is looked up again because the hooks called for the first side may have
        // destroyed or removed either collider.
        if (current(n, a, b))
            Deliver(n, *b, *a, true);
    }
    _notifications.clear();
    _dispatching = false;
}

void PhysicsWorld::Deliver(const Notification& n, Collider& self, Collider& other, bool flipped) {
    std::span<const ContactPoint> contacts;
    if (!n.trigger && n.count > 0) {
        // The stored points are written from the view of a, with normals pointing from b towards
        // a. For b, they are copied with the normal reversed and the colliders exchanged, so each
        // listener finds itself as thisCollider.
        if (!flipped) {
            contacts = {_points.data() + n.first, n.count};
        } else {
            _flipScratch.clear();
            for (std::uint32_t k = 0; k < n.count; ++k) {
                ContactPoint cp = _points[n.first + k];
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
                _flipScratch.push_back(cp);
            }
            contacts = _flipScratch;
        }
    }

    GameObject* receivers[2] = {&self.GetGameObject(), nullptr};
    ListenerCache* caches[2] = {&self._listeners, nullptr};
    // A collider on a child object also notifies the object of its rigid body. When both are the
    // same object, the second slot stays null so its listeners are not called twice.
    if (RigidBody* body = self._rt.body; body && &body->GetGameObject() != receivers[0]) {
        receivers[1] = &body->GetGameObject();
        caches[1] = &body->_listeners;
    }
    for (int r = 0; r < 2; ++r) {
        if (!receivers[r])
            continue;
        // A copy: a hook may change the object's components, and with them the cache.
        _deliverScratch = caches[r]->Of(*receivers[r]);
        for (const ListenerCache::Entry& e : _deliverScratch) {
            // Whatever an earlier hook did, the pair and the listener must still be there.
            if (!n.a || !n.b || self._rt.id != (flipped ? n.idB : n.idA) ||
                other._rt.id != (flipped ? n.idA : n.idB))
                return;
            // The token is asked first because it tells whether the component still exists; only
            // then may the component pointer be followed.
            if (!e.token->alive || !e.component->IsActiveAndEnabled())
                continue;
            if (n.trigger) {
                switch (n.kind) {
                    case Kind::Enter:
                        e.listener->OnTriggerEnter(other);
                        break;
                    case Kind::Stay:
                        e.listener->OnTriggerStay(other);
                        break;
                    case Kind::Exit:
                        e.listener->OnTriggerExit(other);
                        break;
                }
                continue;
            }
            Collision c;
            c.collider = &other;
            c.rigidbody = other._rt.body;
            c.gameObject = &other.HitObject();
            // Velocities are read at delivery, so they are those after the step and after any
            // change made by earlier hooks.
            c.relativeVelocity = VelocityOf(self._rt.body) - VelocityOf(other._rt.body);
            c.impulse = flipped ? -n.impulse : n.impulse;
            c.contacts = contacts;
            switch (n.kind) {
                case Kind::Enter:
                    e.listener->OnCollisionEnter(c);
                    break;
                case Kind::Stay:
                    e.listener->OnCollisionStay(c);
                    break;
                case Kind::Exit:
                    e.listener->OnCollisionExit(c);
                    break;
            }
        }
    }
}

}  // namespace Platform
