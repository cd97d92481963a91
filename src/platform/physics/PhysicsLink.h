#pragma once
// What a Bullet collision object stands for. Every collision object the world adds points
// its user pointer at one of these, held by the collider or rigid body that owns the
// object, so a hit, a pair or a contact leads back to our components without a look-up.

namespace Platform {

class Collider;
class RigidBody;

struct PhysicsLink {
    // The collider, or null for a rigid body whose shape joins several colliders (then
    // the compound child index of a hit or a contact tells which).
    Collider* collider = nullptr;
    RigidBody* body = nullptr;  // the rigid body this object moves with, if any
    bool dynamic = false;       // moved by the solver (a non-kinematic body)
    bool trigger = false;       // reports overlaps, takes no contact response
};

}  // namespace Platform
