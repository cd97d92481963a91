// The physics queries: rays, lines, sphere and capsule casts, sphere overlaps and checks.
//
// Each runs one Bullet broadphase walk. Every candidate the broadphase offers first passes
// the layer mask and the trigger choice, then an exact overlap test at the cast's start
// (Bullet's casts miss what they start in); only candidates not already touched at the
// start are swept. Many-hit queries gather straight into the caller's buffer.
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace Platform {

namespace {

// ---- exact tests against one shape (in the shape's frame) ---------------------------------

glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                            const glm::vec3& c) {
    // The dot products tell which region of the triangle p falls in: a corner, an edge or the
    // face. Corners are tested before the edges that meet there, and the face is what remains, so
    // the order of the tests matters.
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return b;
    // vc is not positive when p lies on the outer side of edge ab. With a = (0,0,0), b = (4,0,0),
    // c = (0,4,0) and p = (1,-2,0), d1 is 4, d3 is -12 and vc is -128, so the point is 4 / 16 =
    // 0.25 along ab, at (1,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    // The two differences measure how far p lies along the edge from b and from c, and their share
    // gives the place between them.
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // p projects onto the face itself. The three values are its unnormalised weights for a, b and
    // c, so dividing by their sum gives the point.
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Keeps the smallest squared distance from p to the triangles it is handed. The caller must set
// best2 to the square of its search limit first, as the starting value of 0 could never be
// improved on.
struct NearestTriangle : btTriangleCallback {
    glm::vec3 p{0.0f};
    float best2 = 0.0f;
    void processTriangle(btVector3* t, int, int) override {
        const glm::vec3 q = ClosestOnTriangle(p, ToGlm(t[0]), ToGlm(t[1]), ToGlm(t[2]));
        best2 = std::min(best2, glm::dot(p - q, p - q));
    }
};

// Distance from `p` (shape frame) to the shape's surface, 0 when inside; `limit` bounds
// the search (meshes only look at triangles within it). A large value: farther than limit.
float SurfaceDistance(const btCollisionShape& shape, const glm::vec3& p, float limit) {
    // The point must already be in the shape's own frame, where boxes are centred on the origin
    // and capsules run along a main axis.
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const glm::vec3 half =
                ToGlm(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
            // Clamping gives the nearest point of the box. For half extents of 1 and p = (3,0,0)
            // that is (1,0,0), a distance of 2; a point inside clamps to itself and gives 0.
            return glm::length(p - glm::clamp(p, -half, half));
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return std::max(0.0f,
                            glm::length(p) - static_cast<const btSphereShape&>(shape).getRadius());
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const int up = capsule.getUpAxis();
            glm::vec3 onAxis(0.0f);
            // The nearest point on the line between the two end centres turns the capsule into a
            // sphere around that point. The half height covers the straight part only, without the
            // round ends.
            onAxis[up] = std::clamp(p[up], -capsule.getHalfHeight(), capsule.getHalfHeight());
            return std::max(0.0f, glm::length(p - onAxis) - capsule.getRadius());
        }
        case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
            NearestTriangle nearest;
            nearest.p = p;
            // Starting at the limit means a mesh with no nearer triangle returns the limit itself.
            // Callers that pass their radius as the limit and test for less than it read that as
            // no overlap.
            nearest.best2 = limit * limit;
            const btVector3 reach(limit, limit, limit);
            static_cast<const btConcaveShape&>(shape).processAllTriangles(&nearest, ToBt(p) - reach,
                                                                          ToBt(p) + reach);
            return std::sqrt(nearest.best2);
        }
        default:
            // Shape types not handled above are reported as out of reach, so they do not count as
            // overlapping at the start.
            return 3.0e38f;
    }
}

// Strictly inside (a ray starting here would miss the shape's surface from within).
bool Contains(const btCollisionShape& shape, const glm::vec3& p) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const glm::vec3 half =
                ToGlm(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
            // A point exactly on a face is not inside, so a ray that starts on the surface is
            // still cast against the box.
            return std::abs(p.x) < half.x && std::abs(p.y) < half.y && std::abs(p.z) < half.z;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape&>(shape).getRadius();
            return glm::dot(p, p) < r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const int up = capsule.getUpAxis();
            glm::vec3 onAxis(0.0f);
            onAxis[up] = std::clamp(p[up], -capsule.getHalfHeight(), capsule.getHalfHeight());
            const float r = capsule.getRadius();
            return glm::dot(p - onAxis, p - onAxis) < r * r;
        }
        default:
            return false;  // meshes have no inside
    }
}

// Calls fn(shape, world transform, child index) for each part of an object: its one shape
// (index -1), or each child of a compound.
template <typename Fn>
void ForEachPart(const btCollisionObject& object, Fn&& fn) {
    const btCollisionShape* shape = object.getCollisionShape();
    // Only one level is opened up: a child that is itself a compound is handed on as it is. The
    // index passed along is the one ColliderAtChild expects.
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            fn(*compound->getChildShape(i),
               object.getWorldTransform() * compound->getChildTransform(i), i);
        return;
    }
    fn(*shape, object.getWorldTransform(), -1);
}

// The inverse used here is that of a rotation and a shift without scale, so lengths measured in
// the shape's frame are also world lengths.
glm::vec3 ToLocal(const btTransform& t, const glm::vec3& world) {
    return ToGlm(t.invXform(ToBt(world)));
}

// A link with a collider settles the matter and the child index is ignored. Otherwise the body
// looks up the child. The result is null for an object with no link, or with a link that names
// neither, so callers have to test it.
Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
    const PhysicsLink* link = LinkOf(object);
    if (!link)
        return nullptr;
    if (link->collider)
        return link->collider;
    return link->body ? link->body->ColliderAtChild(childIndex) : nullptr;
}

// Bullet puts the child index of a compound hit into m_triangleIndex. For a plain mesh the same
// field is a triangle number, which must not be taken for a child, hence the check of the object's
// shape.
int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info, const btCollisionObject* object) {
    return info && object->getCollisionShape()->isCompound() ? info->m_triangleIndex : -1;
}

// ---- which candidates a query looks at ------------------------------------------------------

struct Filter {
    std::uint32_t mask = kAllLayers;
    bool triggers = true;

    // The object's collision group bits are compared with the mask, so one shared bit is enough.
    // An object without contact response is taken as a trigger and passes only when triggers are
    // wanted.
    bool Accepts(const btBroadphaseProxy* proxy) const {
        if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0)
            return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return triggers || object->hasContactResponse();
    }
};

// ---- the caller's buffer ----------------------------------------------------------------------

// Nearest first, one entry per collider (its nearest), ties in the order colliders joined
// the world; when full, a nearer hit pushes the farthest out.
bool Before(float d0, const Collider* c0, float d1, const Collider* c1) {
    // Breaking ties by id keeps the order of equally distant colliders independent of the order in
    // which the broadphase offers them.
    return d0 != d1 ? d0 < d1 : c0->PhysicsId() < c1->PhysicsId();
}

// Writes into the caller's buffer and keeps the first _count entries sorted at all times. Slots
// after those may hold old content until Finish clears them, so every query has to end with
// Finish.
class HitList {
public:
    explicit HitList(std::span<RaycastHit> out) : _out(out) {}

    void Add(Collider* c, float distance, const glm::vec3& point, const glm::vec3& normal) {
        if (!c)
            return;
        // A collider can be reported more than once, by several triangles of a mesh for instance,
        // or at the start and again along the way. Only its nearest hit is kept.
        for (int i = 0; i < _count; ++i) {
            if (_out[static_cast<std::size_t>(i)].collider.Address() != c)
                continue;
            if (distance >= _out[static_cast<std::size_t>(i)].distance)
                return;
            // The farther entry is taken out and the new one inserted as if it were the first.
            // With a full buffer at 1, 3, 5 and the last collider now found at 2, the result is 1,
            // 2, 3 with no overflow, as nothing was lost.
            for (int k = i; k + 1 < _count; ++k)
                _out[static_cast<std::size_t>(k)] =
                    std::move(_out[static_cast<std::size_t>(k + 1)]);
            --_count;
            break;
        }
        const int capacity = static_cast<int>(_out.size());
        if (_count == capacity) {
            // Overflow means that some collider had to be left out, whether it is the new one or
            // the one pushed out. With room for two, holding 2 and 6, a hit at 4 leaves 2 and 4
            // and sets the flag.
            _overflowed = true;
            // The capacity is tested first because an empty buffer has no last entry to compare
            // with.
            if (capacity == 0 || !Before(distance, c, Last().distance, Last().collider.Address()))
                return;
            --_count;
        }
        int at = _count;
        // Farther entries move up one slot from the back until the new hit's place is free. There
        // is always a spare slot at _count, since a full list has just given up its last entry.
        while (at > 0 && Before(distance, c, At(at - 1).distance, At(at - 1).collider.Address())) {
            At(at) = std::move(At(at - 1));
            --at;
        }
        RaycastHit& h = At(at);
        h.point = point;
        h.normal = normal;
        h.distance = distance;
        h.collider.Reset(c);
        ++_count;
    }

    int Finish(bool* overflowed) {
        // Unused slots are reset so that the caller finds no hits there from an earlier query or
        // from entries dropped on the way.
        for (std::size_t i = static_cast<std::size_t>(_count); i < _out.size(); ++i)
            _out[i] = RaycastHit{};
        if (overflowed)
            *overflowed = _overflowed;
        return _count;
    }

private:
    RaycastHit& At(int i) { return _out[static_cast<std::size_t>(i)]; }
    const RaycastHit& Last() const { return _out[static_cast<std::size_t>(_count - 1)]; }

    std::span<RaycastHit> _out;
    int _count = 0;
    bool _overflowed = false;
};

// Follows the same rules as HitList for queries that return bare colliders. The distances that
// decide the order sit in a separate vector, index for index beside the caller's buffer, so each
// move has to be made in both.
class ColliderList {
public:
    // `distances` holds the entries' distances (the caller's buffer has no room for them).
    ColliderList(std::span<Collider*> out, std::vector<float>& distances)
        : _out(out), _distance(distances) {
        // The vector belongs to the world and only ever grows here, so repeated overlap queries do
        // not allocate once it is large enough. Values left from earlier queries do no harm, as
        // only those below _count are read.
        if (_distance.size() < out.size())
            _distance.resize(out.size());
    }

    void Add(Collider* c, float distance) {
        if (!c)
            return;
        for (int i = 0; i < _count; ++i) {
            if (Out(i) != c)
                continue;
            if (distance >= Dist(i))
                return;
            // Removing the farther entry closes the gap in both arrays, and the collider is then
            // inserted again at its nearer distance.
            for (int k = i; k + 1 < _count; ++k) {
                Out(k) = Out(k + 1);
                Dist(k) = Dist(k + 1);
            }
            --_count;
            break;
        }
        const int capacity = static_cast<int>(_out.size());
        if (_count == capacity) {
            // As in HitList, the flag is set when any collider is left out, even if the new one
            // finds a place by pushing out the farthest.
            _overflowed = true;
            if (capacity == 0 || !Before(distance, c, Dist(_count - 1), Out(_count - 1)))
                return;
            --_count;
        }
        int at = _count;
        while (at > 0 && Before(distance, c, Dist(at - 1), Out(at - 1))) {
            Out(at) = Out(at - 1);
            Dist(at) = Dist(at - 1);
            --at;
        }
        Out(at) = c;
        Dist(at) = distance;
        ++_count;
    }

    int Finish(bool* overflowed) {
        for (std::size_t i = static_cast<std::size_t>(_count); i < _out.size(); ++i)
            _out[i] = nullptr;
        if (overflowed)
            *overflowed = _overflowed;
        return _count;
    }

private:
    Collider*& Out(int i) { return _out[static_cast<std::size_t>(i)]; }
    float& Dist(int i) { return _distance[static_cast<std::size_t>(i)]; }

    std::span<Collider*> _out;
    std::vector<float>& _distance;
    int _count = 0;
    bool _overflowed = false;
};

// ---- casts --------------------------------------------------------------------------------

struct Cast {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f};  // unit, or zero for a cast that goes nowhere
    float length = 0.0f;
};

// Turns the caller's arguments into a unit direction and a usable length. A direction of (0,0,5)
// with a distance of 10 becomes (0,0,1) and 10. A length of 0 tells the queries to look only at
// what the origin already touches.
Cast MakeCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
    Cast c;
    c.origin = origin;
    const float len2 = glm::dot(direction, direction);
    // The comparison is negated so that NaN, which fails every comparison, is caught along with
    // directions too short to normalise. A direction so long that its square overflows is refused
    // too.
    if (!(len2 > 1e-20f) || !std::isfinite(len2))
        return c;
    c.direction = direction / std::sqrt(len2);
    // NaN, negative and zero distances go nowhere; infinity is cut to the longest cast.
    c.length = maxDistance > 0.0f ? std::min(maxDistance, PhysicsWorld::kMaxCastDistance) : 0.0f;
    return c;
}

// A ray or sweep can meet a triangle from behind, where the normal points along the cast. Turning
// it round gives callers a normal that faces where the cast came from.
glm::vec3 FacingCast(glm::vec3 normal, const glm::vec3& direction) {
    if (glm::dot(normal, direction) > 0.0f)
        normal = -normal;
    return normal;
}

// A ray's start: the colliders (parts) the origin lies strictly inside.
template <typename Fn>
bool StartInsidePoint(const btCollisionObject& object, const glm::vec3& origin, Fn&& found) {
    // The callback runs once for each part that holds the origin, possibly with a null collider,
    // so it has to test for that. The return value covers the object as a whole.
    bool any = false;
    ForEachPart(object, [&](const btCollisionShape& shape, const btTransform& t, int child) {
        if (Contains(shape, ToLocal(t, origin))) {
            found(ColliderOf(&object, child));
            any = true;
        }
    });
    return any;
}

// A sphere's start: the colliders (parts) it overlaps, with the distance from the centre
// to each one's surface.
template <typename Fn>
bool StartInsideSphere(const btCollisionObject& object, const glm::vec3& centre, float radius,
                       Fn&& found) {
    bool any = false;
    ForEachPart(object, [&](const btCollisionShape& shape, const btTransform& t, int child) {
        // The radius doubles as the search limit, so a mesh is asked only for triangles near
        // enough to matter. The strict comparison leaves out surfaces that the sphere merely
        // touches.
        const float d = SurfaceDistance(shape, ToLocal(t, centre), radius);
        if (d < radius) {
            found(ColliderOf(&object, child), d);
            any = true;
        }
    });
    return any;
}

// Signed distance between two convex shapes (negative when they overlap), by GJK with EPA
// for the overlapping case. Margins are part of the shapes.
float ConvexDistance(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                     const btTransform& tb) {
    // The solvers keep working state, so each call makes its own on the stack. Finding no result
    // counts as far apart, which callers read as no overlap.
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector gjk(&a, &b, &simplex, &depth);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = ta;
    in.m_transformB = tb;
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    return out.m_hasResult ? out.m_distance : 3.0e38f;
}

// How deep a capsule must cut into a collider to start inside it (metres): surfaces that
// only touch, within the distance test's rounding, do not count.
constexpr float kCapsuleCutIn = 1e-3f;

// Triangles arrive in the mesh's frame, so the capsule is placed in that frame and the triangles
// need no transform of their own.
struct TrianglesNearCapsule : btTriangleCallback {
    const btConvexShape* capsule = nullptr;
    btTransform capsuleLocal;  // in the mesh's frame
    bool touched = false;
    void processTriangle(btVector3* t, int, int) override {
        // The triangle walk cannot be stopped from here, so after the first hit the remaining
        // triangles are passed over without the costly distance test.
        if (touched)
            return;
        btTriangleShape triangle(t[0], t[1], t[2]);
        // Without this, the triangle would carry Bullet's default margin and seem thicker than the
        // mesh surface.
        triangle.setMargin(0.0f);
        // Overlap is a negative distance, so -0.0005 is still mere touching while -0.002 counts as
        // cutting in.
        if (ConvexDistance(*capsule, capsuleLocal, triangle, btTransform::getIdentity()) <
            -kCapsuleCutIn)
            touched = true;
    }
};

// A capsule's start: the colliders (parts) it overlaps. A mesh counts when a triangle
// cuts into the capsule (meshes have no inside).
template <typename Fn>
bool StartInsideCapsule(const btCollisionObject& object, const btCapsuleShape& capsule,
                        const btTransform& at, Fn&& found) {
    bool any = false;
    ForEachPart(object, [&](const btCollisionShape& shape, const btTransform& t, int child) {
        bool touching = false;
        // Bounds first, in the part's frame: most candidates of a short sweep (the floor
        // under a character) are clear of its start, and GJK is the expensive part.
        const btTransform local = t.inverse() * at;
        btVector3 clo, chi, slo, shi;
        // Measuring in the part's frame keeps the part's own box tight even when the object is
        // turned in the world. Only the capsule's box grows with the rotation between them.
        capsule.getAabb(local, clo, chi);
        shape.getAabb(btTransform::getIdentity(), slo, shi);
        const btVector3 cut(kCapsuleCutIn, kCapsuleCutIn, kCapsuleCutIn);
        // The capsule's box is shrunk by the cut-in depth on each side, so a capsule standing on a
        // flat floor, or sunk into it by less than a millimetre, is turned away here.
        if (!TestAabbAgainstAabb2(clo + cut, chi - cut, slo, shi))
            return;
        if (shape.isConvex()) {
            touching =
                ConvexDistance(capsule, at, static_cast<const btConvexShape&>(shape), t) < 0.0f;
        } else if (shape.isConcave()) {
            TrianglesNearCapsule near;
            near.capsule = &capsule;
            near.capsuleLocal = local;
            btVector3 lo, hi;
            // The full box, not the shrunken one, selects the triangles; each triangle's depth is
            // then judged in the callback.
            capsule.getAabb(near.capsuleLocal, lo, hi);
            static_cast<const btConcaveShape&>(shape).processAllTriangles(&near, lo, hi);
            touching = near.touched;
        }
        if (touching) {
            found(ColliderOf(&object, child));
            any = true;
        }
    });
    return any;
}

// What a sweep starts as: a sphere, or a capsule between two end centres.
struct SweptShape {
    // The radius is used only for the sphere case. The capsule is borrowed from the calling query
    // and has to outlive the sweep.
    float radius = 0.0f;
    const btCapsuleShape* capsule = nullptr;  // null: a sphere at the cast's origin
    btTransform start;                        // the capsule's placement at the start

    template <typename Fn>
    bool StartInside(const btCollisionObject& object, const glm::vec3& origin, Fn&& found) const {
        if (capsule)
            return StartInsideCapsule(object, *capsule, start, found);
        // Sweeps report start overlaps at distance 0, so the distance to the surface is dropped
        // here.
        return StartInsideSphere(object, origin, radius, [&](Collider* c, float) { found(c); });
    }
};

// Finds the nearest hit, or a collider the ray starts in. The start test runs inside
// needsCollision, where Bullet asks about each candidate before casting against it, so one walk
// serves both. When inside is set, the caller must prefer it over hit.
struct ClosestRay : btCollisionWorld::RayResultCallback {
    Filter filter;
    Cast cast;
    // Mutable because Bullet declares needsCollision const, yet that is where this is found.
    mutable Collider* inside = nullptr;
    Collider* hit = nullptr;
    glm::vec3 normal{0.0f};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!filter.Accepts(proxy))
            return false;
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Several parts of a compound may hold the origin at once. The lowest id is kept, whatever
        // order the parts come in.
        const bool started = StartInsidePoint(object, cast.origin, [&](Collider* c) {
            if (c && (!inside || c->PhysicsId() < inside->PhysicsId()))
                inside = c;
        });
        // Nothing can be nearer than the start, and at a fraction of 0 Bullet stops testing
        // further objects. The cast is needed because the method is const.
        if (started)
            const_cast<ClosestRay*>(this)->m_closestHitFraction = 0;
        return !started && !inside;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        Collider* c =
            ColliderOf(r.m_collisionObject, ChildIndexOf(r.m_localShapeInfo, r.m_collisionObject));
        // A hit that leads to no collider is passed over. Returning the fraction unchanged keeps
        // it from hiding real hits behind it.
        if (!c)
            return m_closestHitFraction;
        // Bullet reads this member to drop farther hits, so it has to be updated along with the
        // returned value.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        // Depending on the shape, Bullet gives the normal in the object's frame or in the world's.
        // It is turned into world space here, and the query later normalises it and makes it face
        // the cast.
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        normal = ToGlm(n);
        return r.m_hitFraction;
    }
};

// Gathers a hit for each collider along the ray, passing start overlaps and crossings alike to the
// HitList, which sorts them and removes repeats.
struct AllRays : btCollisionWorld::RayResultCallback {
    Filter filter;
    Cast cast;
    HitList* hits = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!filter.Accepts(proxy))
            return false;
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const bool started = StartInsidePoint(object, cast.origin, [&](Collider* c) {
            // A collider around the origin is listed at distance 0. If a compound is cast against
            // as well and the same part is crossed further on, the HitList keeps this nearer
            // entry.
            hits->Add(c, 0.0f, cast.origin, -cast.direction);
        });
        // A compound's other parts may still be crossed further on.
        return !started || object.getCollisionShape()->isCompound();
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        Collider* c =
            ColliderOf(r.m_collisionObject, ChildIndexOf(r.m_localShapeInfo, r.m_collisionObject));
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The fraction runs from 0 to 1 over the whole cast: 0.25 of a cast of 20 is a distance of
        // 5.
        const float distance = r.m_hitFraction * cast.length;
        hits->Add(c, distance, cast.origin + cast.direction * distance,
                  FacingCast(glm::normalize(ToGlm(n)), cast.direction));
        return m_closestHitFraction;  // stays 1: every hit along the whole ray is wanted
    }
};

// Does for a moving sphere or capsule what ClosestRay does for a ray, with the start test left to
// the SweptShape. A hit recorded before a start overlap was found stays in hit, so inside has to
// be looked at first.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    Filter filter;
    Cast cast;
    SweptShape swept;
    mutable Collider* inside = nullptr;
    Collider* hit = nullptr;
    glm::vec3 point{0.0f}, normal{0.0f};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!filter.Accepts(proxy))
            return false;
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const bool started = swept.StartInside(object, cast.origin, [&](Collider* c) {
            if (c && (!inside || c->PhysicsId() < inside->PhysicsId()))
                inside = c;
        });
        // Ends the search early in the same way as for rays, as no swept hit can come before the
        // start.
        if (started)
            const_cast<ClosestSweep*>(this)->m_closestHitFraction = 0;
        return !started && !inside;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        Collider* c = ColliderOf(r.m_hitCollisionObject,
                                 ChildIndexOf(r.m_localShapeInfo, r.m_hitCollisionObject));
        // Bullet may report a hit farther than the best one so far, so the fraction is compared
        // here. An equal fraction replaces the earlier hit.
        if (!c || r.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = c;
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        normal = ToGlm(n);
        // Despite its name, this point is in world space for convex sweeps, so it needs no
        // transform.
        point = ToGlm(r.m_hitPointLocal);
        return r.m_hitFraction;
    }
};

// Gathers every collider a sphere or capsule meets on its way. Objects overlapped at the start are
// not swept, except compounds, whose other parts may still lie ahead.
struct AllSweeps : btCollisionWorld::ConvexResultCallback {
    Filter filter;
    Cast cast;
    SweptShape swept;
    HitList* hits = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!filter.Accepts(proxy))
            return false;
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const bool started = swept.StartInside(object, cast.origin, [&](Collider* c) {
            // There is no single contact point for an overlap, so the cast's origin stands in for
            // it and the normal is the reverse of the direction.
            hits->Add(c, 0.0f, cast.origin, -cast.direction);
        });
        return !started || object.getCollisionShape()->isCompound();
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        Collider* c = ColliderOf(r.m_hitCollisionObject,
                                 ChildIndexOf(r.m_localShapeInfo, r.m_hitCollisionObject));
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits->Add(c, r.m_hitFraction * cast.length, ToGlm(r.m_hitPointLocal),
                  FacingCast(glm::normalize(ToGlm(n)), cast.direction));
        // Bullet drops every later hit farther than the fraction returned here: it stays 1.
        return m_closestHitFraction;
    }
};

// Broadphase candidates overlapping an axis-aligned box, for queries that do not move.
template <typename Fn>
struct AabbVisitor : btBroadphaseAabbCallback {
    Filter filter;
    Fn fn;
    AabbVisitor(Filter f, Fn&& g) : filter(f), fn(std::move(g)) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (filter.Accepts(proxy))
            fn(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // Returning true carries the walk on to the next candidate. A caller that has found enough
        // has to skip the rest itself, as CheckSphere does.
        return true;
    }
};

}  // namespace

// ---- PhysicsWorld's queries ---------------------------------------------------------------

namespace {
// Collide and UseGlobal are the choices that can let triggers through, the latter only when the
// world's own setting agrees. Anything else leaves them out.
Filter MakeFilter(LayerMask mask, QueryTriggerInteraction triggers, bool globalHitsTriggers) {
    Filter f;
    f.mask = mask.value;
    f.triggers = triggers == QueryTriggerInteraction::Collide ||
                 (triggers == QueryTriggerInteraction::UseGlobal && globalHitsTriggers);
    return f;
}

template <typename Fn>
void VisitAabb(btBroadphaseInterface& broadphase, const Filter& filter, const glm::vec3& lo,
               const glm::vec3& hi, Fn&& fn) {
    // The broadphase compares bounding boxes only, so what reaches fn may still be clear of the
    // queried shape and needs an exact test.
    AabbVisitor<Fn> visitor(filter, std::forward<Fn>(fn));
    broadphase.aabbTest(ToBt(lo), ToBt(hi), visitor);
}
}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    Flush();
    // Cleared before the search, so a query that finds nothing does not leave the caller with an
    // older hit.
    hit = RaycastHit{};
    const Cast cast = MakeCast(origin, direction, maxDistance);
    const Filter filter = MakeFilter(mask, triggers, _queriesHitTriggers);
    // A cast that goes nowhere never reaches Bullet's ray test. The origin serves as a box of no
    // size to find candidates, and the collider with the lowest id among those around it is
    // reported.
    if (cast.length <= 0.0f) {
        Collider* inside = nullptr;
        VisitAabb(*_broadphase, filter, origin, origin, [&](const btCollisionObject& object) {
            StartInsidePoint(object, origin, [&](Collider* c) {
                if (c && (!inside || c->PhysicsId() < inside->PhysicsId()))
                    inside = c;
            });
        });
        if (!inside)
            return false;
        hit.point = origin;
        // For a direction that could not be normalised this is a zero vector, so callers cannot
        // rely on a unit normal for start overlaps.
        hit.normal = -cast.direction;
        hit.collider.Reset(inside);
        return true;
    }
    ClosestRay cb;
    cb.filter = filter;
    cb.cast = cast;
    const btVector3 from = ToBt(origin), to = ToBt(origin + cast.direction * cast.length);
    _dynamics->rayTest(from, to, cb);
    // This comes before the test of hit, because the walk may have recorded a crossing before it
    // came to the object around the origin.
    if (cb.inside) {
        hit.point = origin;
        hit.normal = -cast.direction;
        hit.distance = 0.0f;
        hit.collider.Reset(cb.inside);
        return true;
    }
    if (!cb.hit)
        return false;
    // With a length of 20 and a closest fraction of 0.25, the hit lies 5 along the unit direction
    // from the origin.
    hit.distance = cb.m_closestHitFraction * cast.length;
    hit.point = origin + cast.direction * hit.distance;
    hit.normal = FacingCast(glm::normalize(cb.normal), cast.direction);
    hit.collider.Reset(cb.hit);
    return true;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

int PhysicsWorld::RaycastNonAlloc(const glm::vec3& origin, const glm::vec3& direction,
                                  std::span<RaycastHit> results, float maxDistance, LayerMask mask,
                                  QueryTriggerInteraction triggers, bool* overflowed) {
    Flush();
    // The list writes straight into the caller's results, so both ways out below go through Finish
    // to clear the unused slots and report the overflow.
    HitList hits(results);
    const Cast cast = MakeCast(origin, direction, maxDistance);
    const Filter filter = MakeFilter(mask, triggers, _queriesHitTriggers);
    if (cast.length <= 0.0f) {
        VisitAabb(*_broadphase, filter, origin, origin, [&](const btCollisionObject& object) {
            StartInsidePoint(object, origin,
                             [&](Collider* c) { hits.Add(c, 0.0f, origin, -cast.direction); });
        });
        return hits.Finish(overflowed);
    }
    AllRays cb;
    cb.filter = filter;
    cb.cast = cast;
    cb.hits = &hits;
    _dynamics->rayTest(ToBt(origin), ToBt(origin + cast.direction * cast.length), cb);
    return hits.Finish(overflowed);
}

bool PhysicsWorld::Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit,
                            LayerMask mask, QueryTriggerInteraction triggers) {
    // The difference serves as both direction and distance. If both ends are the same point, the
    // length is 0 and only colliders around that point are found.
    const glm::vec3 d = end - start;
    return Raycast(start, d, hit, glm::length(d), mask, triggers);
}

bool PhysicsWorld::Linecast(const glm::vec3& start, const glm::vec3& end, LayerMask mask,
                            QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Linecast(start, end, hit, mask, triggers);
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              RaycastHit& hit, float maxDistance, LayerMask mask,
                              QueryTriggerInteraction triggers) {
    Flush();
    hit = RaycastHit{};
    // The sphere is kept from shrinking to a point or turning negative, so a radius of 0 acts as
    // one of 0.0001.
    radius = std::max(radius, 1e-4f);
    const Cast cast = MakeCast(origin, direction, maxDistance);
    const Filter filter = MakeFilter(mask, triggers, _queriesHitTriggers);
    Collider* inside = nullptr;
    // Without movement, only the start overlap is tested, using the box around the sphere to find
    // candidates. Both branches leave their result in inside and share the ending below.
    if (cast.length <= 0.0f) {
        const glm::vec3 r(radius);
        VisitAabb(*_broadphase, filter, origin - r, origin + r,
                  [&](const btCollisionObject& object) {
                      StartInsideSphere(object, origin, radius, [&](Collider* c, float) {
                          if (c && (!inside || c->PhysicsId() < inside->PhysicsId()))
                              inside = c;
                      });
                  });
    } else {
        ClosestSweep cb;
        cb.filter = filter;
        cb.cast = cast;
        cb.swept.radius = radius;
        btSphereShape sphere(radius);
        const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
        const btTransform to(btQuaternion::getIdentity(),
                             ToBt(origin + cast.direction * cast.length));
        _dynamics->convexSweepTest(&sphere, from, to, cb);
        inside = cb.inside;
        // A swept hit counts only if nothing was touched at the start; otherwise the start overlap
        // is reported after the branches.
        if (!inside && cb.hit) {
            hit.distance = cb.m_closestHitFraction * cast.length;
            hit.point = cb.point;
            hit.normal = FacingCast(glm::normalize(cb.normal), cast.direction);
            hit.collider.Reset(cb.hit);
            return true;
        }
    }
    if (!inside)
        return false;
    hit.point = origin;
    hit.normal = -cast.direction;
    hit.collider.Reset(inside);
    return true;
}

int PhysicsWorld::SphereCastNonAlloc(const glm::vec3& origin, float radius,
                                     const glm::vec3& direction, std::span<RaycastHit> results,
                                     float maxDistance, LayerMask mask,
                                     QueryTriggerInteraction triggers, bool* overflowed) {
    Flush();
    HitList hits(results);
    radius = std::max(radius, 1e-4f);
    const Cast cast = MakeCast(origin, direction, maxDistance);
    const Filter filter = MakeFilter(mask, triggers, _queriesHitTriggers);
    if (cast.length <= 0.0f) {
        const glm::vec3 r(radius);
        VisitAabb(*_broadphase, filter, origin - r, origin + r,
                  [&](const btCollisionObject& object) {
                      StartInsideSphere(object, origin, radius, [&](Collider* c, float) {
                          // The callback's distance to the surface is ignored: all start overlaps
                          // are listed at 0 and so sort by id alone.
                          hits.Add(c, 0.0f, origin, -cast.direction);
                      });
                  });
        return hits.Finish(overflowed);
    }
    AllSweeps cb;
    cb.filter = filter;
    cb.cast = cast;
    cb.swept.radius = radius;
    // The callback holds only a pointer to the list, and the sphere is borrowed by Bullet, so both
    // have to live until the sweep returns.
    cb.hits = &hits;
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + cast.direction * cast.length));
    _dynamics->convexSweepTest(&sphere, from, to, cb);
    return hits.Finish(overflowed);
}

int PhysicsWorld::OverlapSphereNonAlloc(const glm::vec3& center, float radius,
                                        std::span<Collider*> results, LayerMask mask,
                                        QueryTriggerInteraction triggers, bool* overflowed) {
    Flush();
    ColliderList found(results, _overlapDistances);
    // A negative radius is treated as 0. Since an overlap needs a distance strictly below the
    // radius, a radius of 0 finds nothing.
    radius = std::max(radius, 0.0f);
    const glm::vec3 r(radius);
    VisitAabb(*_broadphase, MakeFilter(mask, triggers, _queriesHitTriggers), center - r, center + r,
              [&](const btCollisionObject& object) {
                  // Unlike the casts, this passes the real distance from the centre, so the
                  // results are sorted by nearness, with 0 for colliders that contain the centre.
                  StartInsideSphere(object, center, radius,
                                    [&](Collider* c, float d) { found.Add(c, d); });
              });
    return found.Finish(overflowed);
}

bool PhysicsWorld::CheckSphere(const glm::vec3& center, float radius, LayerMask mask,
                               QueryTriggerInteraction triggers) {
    Flush();
    bool any = false;
    radius = std::max(radius, 0.0f);
    const glm::vec3 r(radius);
    VisitAabb(*_broadphase, MakeFilter(mask, triggers, _queriesHitTriggers), center - r, center + r,
              [&](const btCollisionObject& object) {
                  // The walk itself goes on after a first overlap, so this skips the exact tests
                  // for the remaining candidates.
                  if (!any)
                      any = StartInsideSphere(object, center, radius, [](Collider*, float) {});
              });
    return any;
}

// ---- capsule casts ------------------------------------------------------------------------

namespace {

// The capsule with end centres `p1` and `p2`, placed at their midpoint with its axis along
// them (Bullet's capsules run along their local Y).
struct CapsuleAt {
    // The shape's height is the distance between the end centres, without the round ends. Centres
    // at (0,0,0) and (0,2,0) with a radius of 0.5 give a height of 2, a total length of 3 and a
    // placement at (0,1,0).
    btCapsuleShape shape;
    btTransform start;

    CapsuleAt(const glm::vec3& p1, const glm::vec3& p2, float radius)
        : shape(radius, glm::length(p2 - p1)) {
        shape.setMargin(0.0f);
        const glm::vec3 axis = p2 - p1;
        const float len = glm::length(axis);
        // Turns the Y axis onto the line between the centres. When these practically coincide
        // there is no direction to divide out, and no turn is needed since the capsule is then as
        // good as a sphere.
        const glm::quat turn = len > 1e-6f ? glm::quat(glm::vec3(0.0f, 1.0f, 0.0f), axis / len)
                                           : glm::quat(1, 0, 0, 0);
        start = ToBt((p1 + p2) * 0.5f, turn);
    }
    glm::vec3 Origin() const { return ToGlm(start.getOrigin()); }
    // Only the position changes, so a sweep between start and this placement slides the capsule
    // without turning it.
    btTransform MovedBy(const glm::vec3& d) const {
        btTransform t = start;
        t.setOrigin(t.getOrigin() + ToBt(d));
        return t;
    }
};

}  // namespace

bool PhysicsWorld::CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                               const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                               LayerMask mask, QueryTriggerInteraction triggers) {
    Flush();
    hit = RaycastHit{};
    radius = std::max(radius, 1e-4f);
    const CapsuleAt capsule(point1, point2, radius);
    // The midpoint of the capsule serves as the cast's origin, and it is also the point reported
    // for a collider overlapped at the start.
    const glm::vec3 origin = capsule.Origin();
    const Cast cast = MakeCast(origin, direction, maxDistance);
    const Filter filter = MakeFilter(mask, triggers, _queriesHitTriggers);
    Collider* inside = nullptr;
    // Chooses by lowest id, not by depth or distance, as all start overlaps count as equally near.
    const auto nearestInside = [&](Collider* c) {
        if (c && (!inside || c->PhysicsId() < inside->PhysicsId()))
            inside = c;
    };
    if (cast.length <= 0.0f) {
        btVector3 lo, hi;
        // The capsule's own bounds are taken at its turned placement, so the candidates fit its
        // actual lie.
        capsule.shape.getAabb(capsule.start, lo, hi);
        VisitAabb(*_broadphase, filter, ToGlm(lo), ToGlm(hi), [&](const btCollisionObject& object) {
            StartInsideCapsule(object, capsule.shape, capsule.start, nearestInside);
        });
    } else {
        ClosestSweep cb;
        cb.filter = filter;
        cb.cast = cast;
        cb.swept.radius = radius;
        // With the capsule set, the start test uses it and its placement in place of the sphere
        // test. It points at the local capsule, which outlives the sweep.
        cb.swept.capsule = &capsule.shape;
        cb.swept.start = capsule.start;
        _dynamics->convexSweepTest(&capsule.shape, capsule.start,
                                   capsule.MovedBy(cast.direction * cast.length), cb);
        inside = cb.inside;
        // The order is the same as in SphereCast: a start overlap outranks any hit found along the
        // way.
        if (!inside && cb.hit) {
            hit.distance = cb.m_closestHitFraction * cast.length;
            hit.point = cb.point;
            hit.normal = FacingCast(glm::normalize(cb.normal), cast.direction);
            hit.collider.Reset(cb.hit);
            return true;
        }
    }
    if (!inside)
        return false;
    hit.point = origin;
    hit.normal = -cast.direction;
    hit.collider.Reset(inside);
    return true;
}

int PhysicsWorld::CapsuleCastNonAlloc(const glm::vec3& point1, const glm::vec3& point2,
                                      float radius, const glm::vec3& direction,
                                      std::span<RaycastHit> results, float maxDistance,
                                      LayerMask mask, QueryTriggerInteraction triggers,
                                      bool* overflowed) {
    Flush();
    HitList hits(results);
    radius = std::max(radius, 1e-4f);
    const CapsuleAt capsule(point1, point2, radius);
    const glm::vec3 origin = capsule.Origin();
    const Cast cast = MakeCast(origin, direction, maxDistance);
    const Filter filter = MakeFilter(mask, triggers, _queriesHitTriggers);
    if (cast.length <= 0.0f) {
        btVector3 lo, hi;
        capsule.shape.getAabb(capsule.start, lo, hi);
        VisitAabb(*_broadphase, filter, ToGlm(lo), ToGlm(hi), [&](const btCollisionObject& object) {
            // Each overlapped collider is entered at distance 0 with the capsule's midpoint as its
            // point, the same values AllSweeps gives for overlaps at the start of a moving cast.
            StartInsideCapsule(object, capsule.shape, capsule.start,
                               [&](Collider* c) { hits.Add(c, 0.0f, origin, -cast.direction); });
        });
        return hits.Finish(overflowed);
    }
    AllSweeps cb;
    cb.filter = filter;
    cb.cast = cast;
    cb.swept.radius = radius;
    cb.swept.capsule = &capsule.shape;
    // The start placement has to match the one given to the sweep below, or the start test would
    // look at a different place from where the movement begins.
    cb.swept.start = capsule.start;
    cb.hits = &hits;
    _dynamics->convexSweepTest(&capsule.shape, capsule.start,
                               capsule.MovedBy(cast.direction * cast.length), cb);
    return hits.Finish(overflowed);
}

}  // namespace Platform
