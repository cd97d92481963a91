#pragma once
// PhysicsWorld: one engine's Bullet world, the colliders, bodies and joints in it, the
// layer-collision matrix, the step and the queries. Components join and leave it from
// their OnEnable / OnDisable; nothing else needs to call it but the queries.
//
// ---- Queries ----------------------------------------------------------------------------
// Every query takes a layer mask (the colliders whose object's layer is in it) and whether
// to report triggers. Queries see the world as of the last step: a static collider moved
// since is seen where it was until the next step, or after SyncTransforms. Colliders
// enabled since are seen at once.
//
//  - A cast that starts inside a collider reports that collider at distance 0, its point
//    the cast's origin and its normal against the direction. Bullet's sweeps and rays
//    miss such colliders, so each candidate the broadphase offers is first tested for
//    overlap at the start. A zero-length cast (or a zero direction) reports only those.
//  - Many-hit queries fill the caller's buffer and return the count; they never allocate.
//    They keep the nearest hits, one per collider, sorted by distance (ties: the order
//    the colliders joined the world); entries past the count are cleared. When more
//    colliders qualify than fit, the farther ones are dropped and `overflowed` says so.
//  - Distances are along the direction, from the origin (for a sphere, its centre) to
//    where the cast first touches the collider. Casts longer than kMaxCastDistance are
//    cut to it (float precision).
//  - Concave meshes have no inside: a cast starting within a mesh's volume sees only the
//    triangles it crosses.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/CollisionListener.h"
#include "platform/physics/ListenerCache.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Ref.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace Platform {

class Collider;
class Joint;
class RigidBody;

struct RaycastHit {
    glm::vec3 point{0.0f};   // world, metres
    glm::vec3 normal{0.0f};  // world, unit, facing the cast
    float distance = 0.0f;   // metres along the cast
    Ref<Collider> collider;  // empty: no hit (or the collider is gone)

    // The object hit: the rigid body's object when the collider belongs to one, else the
    // collider's own. Null when there is no hit.
    GameObject* HitObject() const;
    RigidBody* Rigidbody() const;
};

class PhysicsWorld {
public:
    static constexpr float kMaxCastDistance = 10000.0f;
    // Contacts closer than this count as touching (metres); Bullet keeps points a little
    // apart as well, and counting those would make resting contacts flicker.
    static constexpr float kContactOffset = 0.01f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- settings ----------------------------------------------------------------------
    glm::vec3 Gravity() const { return _gravity; }
    void SetGravity(const glm::vec3& gravity);
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

    // The layer-collision matrix. Symmetric; everything collides by default.
    bool GetIgnoreLayerCollision(int a, int b) const;
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    void ResetLayerCollisions();
    // The layers `layer` collides with.
    std::uint32_t LayerCollisionMask(int layer) const;
    // The whole matrix at once (one pass over the world instead of one per pair); it is
    // made symmetric: two layers collide only if each row says so.
    void SetLayerCollisionMasks(const std::array<std::uint32_t, kLayerCount>& masks);

    // ---- simulation ----------------------------------------------------------------------
    // One fixed step: transforms in, Bullet steps by `dt`, poses out, then notifications.
    void Step(float dt);
    // Brings static colliders and kinematic bodies to their transforms now.
    void SyncTransforms();

    // ---- queries -------------------------------------------------------------------------
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = kMaxCastDistance, LayerMask mask = LayerMask::All(),
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                 float maxDistance = kMaxCastDistance, LayerMask mask = LayerMask::All(),
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int RaycastNonAlloc(const glm::vec3& origin, const glm::vec3& direction,
                        std::span<RaycastHit> results, float maxDistance = kMaxCastDistance,
                        LayerMask mask = LayerMask::All(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                        bool* overflowed = nullptr);
    // The first collider on the segment from `start` to `end`.
    bool Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit,
                  LayerMask mask = LayerMask::All(),
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool Linecast(const glm::vec3& start, const glm::vec3& end, LayerMask mask = LayerMask::All(),
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                    RaycastHit& hit, float maxDistance = kMaxCastDistance,
                    LayerMask mask = LayerMask::All(),
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int SphereCastNonAlloc(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           std::span<RaycastHit> results, float maxDistance = kMaxCastDistance,
                           LayerMask mask = LayerMask::All(),
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                           bool* overflowed = nullptr);
    // The capsule whose end spheres have centres `point1` and `point2` swept along
    // `direction`; distances are how far it moves, and one that starts overlapping a
    // collider reports it at 0 (surfaces touching count only when they cut in by more than
    // a millimetre).
    bool CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                     const glm::vec3& direction, RaycastHit& hit,
                     float maxDistance = kMaxCastDistance, LayerMask mask = LayerMask::All(),
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int CapsuleCastNonAlloc(const glm::vec3& point1, const glm::vec3& point2, float radius,
                            const glm::vec3& direction, std::span<RaycastHit> results,
                            float maxDistance = kMaxCastDistance, LayerMask mask = LayerMask::All(),
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                            bool* overflowed = nullptr);
    // Colliders overlapping the sphere, nearest surface first.
    int OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> results,
                              LayerMask mask = LayerMask::All(),
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                              bool* overflowed = nullptr);
    bool CheckSphere(const glm::vec3& center, float radius, LayerMask mask = LayerMask::All(),
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // ---- inspection (tests, benchmarks, dumps) ---------------------------------------------
    std::size_t ColliderCount() const { return _colliders.size(); }
    std::size_t BodyCount() const { return _bodies.size(); }
    std::size_t JointCount() const { return _joints.size(); }
    // Collision objects and constraints Bullet holds right now (after building what is due).
    int BulletObjectCount();
    int BulletConstraintCount();
    // The Bullet world itself, for benchmarks that time Bullet beside this wrapper.
    btDiscreteDynamicsWorld& Bullet() { return *_dynamics; }

    // ---- membership (from the components' OnEnable / OnDisable) ----------------------------
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    // Something about these changed: rebuild before the next step or query.
    void Invalidate(Collider& collider);
    void Invalidate(RigidBody& body);
    void Invalidate(Joint& joint);
    // Builds whatever is due now (cheap when nothing is).
    void Flush() {
        if (_structureDirty)
            Build();
    }
    // A rigid body's drag or kind changed: its damping follows.
    void ApplyBodySettings(RigidBody& body);

private:
    struct PairFilter;
    enum class Kind : std::uint8_t { Exit, Enter, Stay };
    // Two colliders touching in a step; `a` has the lower id.
    struct Pair {
        std::uint64_t idA = 0, idB = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        std::uint32_t first = 0, count = 0;  // its points in _points
        glm::vec3 impulse{0.0f};             // on a
    };
    struct Notification {
        Kind kind = Kind::Stay;
        bool trigger = false;
        std::uint64_t idA = 0, idB = 0;
        Ref<Collider> a, b;
        std::uint32_t first = 0, count = 0;
        glm::vec3 impulse{0.0f};
    };

    // ---- structure (PhysicsWorld.cpp)
    void Build();
    void BuildCollider(Collider& c);
    void BuildBody(RigidBody& b);
    void BuildJoint(Joint& j);
    void TearDown(Collider& c);
    void TakeBodyOut(RigidBody& b);
    void RemoveConstraint(Joint& j);
    RigidBody* NearestBody(const GameObject& object) const;
    void AddToBullet(btCollisionObject& object, int layer, bool rigid);
    void RemoveFromBullet(btCollisionObject& object, bool rigid);
    void Refilter();
    void WakeBodiesAround(const btCollisionObject& object);
    std::uint32_t BulletMask(int layer) const;
    void WriteBack();
    void SortWriteOrder();

    // ---- notifications (PhysicsContacts.cpp)
    void CollectContacts();
    void Diff();
    void Dispatch();
    bool HasListeners(Collider& c);
    void Deliver(const Notification& n, Collider& self, Collider& other, bool flipped);

    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;
    std::unique_ptr<PairFilter> _pairFilter;

    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    bool _queriesHitTriggers = true;
    std::array<std::uint32_t, kLayerCount> _layerMasks;

    std::vector<Collider*> _colliders;
    std::vector<RigidBody*> _bodies;
    std::vector<Joint*> _joints;
    std::vector<RigidBody*> _writeOrder;  // bodies, parents before children
    bool _writeOrderDirty = false;
    bool _structureDirty = false;
    bool _stepping = false;
    bool _dispatching = false;
    std::uint64_t _nextId = 1;
    float _dampingStep = 0.0f;  // the step the bodies' Bullet damping was set for

    // Contact bookkeeping: this step's touching pairs and the last step's, both sorted by
    // collider ids; ids of colliders that left since (their pairs end without an exit).
    std::vector<Pair> _pairs;
    std::vector<Pair> _previousPairs;
    std::vector<ContactPoint> _points;  // of _pairs, each as seen from its first collider
    std::vector<std::uint64_t> _departed;
    std::vector<Notification> _notifications;
    std::vector<ListenerCache::Entry> _deliverScratch;
    std::vector<ContactPoint> _flipScratch;
    std::vector<float> _overlapDistances;  // beside the caller's overlap buffer
};

}  // namespace Platform
