/*
 * Moves an upright capsule through the physics world by sweeping it, and moves the platforms it
 * can ride. Each Step() frees the capsule from overlaps, lets a platform carry it, asks the
 * controller for rotation and velocity, slides along what it hits and then looks for ground. The
 * ground found at the end of one step decides how the next one begins: whether a platform carries
 * it, whether moves follow the slope and whether ledges can be stepped onto. The query buffers are
 * members reused by successive casts, so results are copied out before the next query.
 */
#include "platform/motor/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "platform/data/FieldCodec.h"
#include "platform/motor/MotorFields.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/physics/PhysicsFields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Clock.h"

namespace Platform {

namespace {
// Up is fixed to the world's Y. Turning the object doesn't tilt the capsule that is swept.
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

glm::vec3 Horizontal(const glm::vec3& v) {
    return v - kUp * glm::dot(v, kUp);
}
}  // namespace

// ---- motor --------------------------------------------------------------------------------

void CharacterMotor::Describe(TypeBuilder<CharacterMotor>& t) {
    t.Field("settings", &CharacterMotor::settings);
}

// Step() does nothing without a capsule, so one is added if the object has none. The rotation is
// taken from the transform because Step() writes _rotation back each time and would otherwise undo
// the placed one.
void CharacterMotor::Awake() {
    _capsule = GetGameObject().GetComponent<CapsuleCollider>();
    if (!_capsule)
        _capsule = &GetGameObject().AddComponent<CapsuleCollider>();
    _rotation = GetTransform().Rotation();
}

void CharacterMotor::FixedUpdate() {
    Step(Services().Get<Clock>().DeltaTime());
}

void CharacterMotor::ForceUnground(float seconds) {
    // The floor of 1e-4 makes even a call with 0 seconds count for one step. A new call replaces
    // any time still left, even a longer one.
    _ungroundTime = std::max(seconds, 1e-4f);
    _stable = false;
    _foundGround = false;
    _groundCollider = nullptr;
}

void CharacterMotor::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetRotation(rotation);
    SetPosition(position);
}

// Forgetting the ground keeps a platform at the old place from carrying the character, and keeps
// the next step from snapping down. That step's probe finds the new ground.
void CharacterMotor::SetPosition(const glm::vec3& position) {
    GetTransform().SetPosition(position);
    _stable = false;
    _groundCollider = nullptr;
}

void CharacterMotor::SetRotation(const glm::quat& rotation) {
    // Both copies are set: Step() hands _rotation to the controller and then overwrites the
    // transform with it.
    _rotation = rotation;
    GetTransform().SetRotation(rotation);
}

// The centre of the capsule's lower sphere, not its lowest point: radius 0.5 and height 2 put it
// 0.5 below the centre, and the sphere reaches 0.5 further. A height under the diameter gives a
// plain sphere.
glm::vec3 CharacterMotor::Bottom(const glm::vec3& position) const {
    const float r = _capsule ? _capsule->Radius() : 0.5f;
    const glm::vec3 c = position + (_capsule ? _capsule->Center() : glm::vec3(0.0f));
    const float half = std::max(0.0f, (_capsule ? _capsule->Height() : 2.0f) * 0.5f - r);
    return c - kUp * half;
}

glm::vec3 CharacterMotor::Top(const glm::vec3& position) const {
    const float r = _capsule ? _capsule->Radius() : 0.5f;
    const glm::vec3 c = position + (_capsule ? _capsule->Center() : glm::vec3(0.0f));
    const float half = std::max(0.0f, (_capsule ? _capsule->Height() : 2.0f) * 0.5f - r);
    return c + kUp * half;
}

// Leaves out every collider on the motor's own object, then lets the controller refuse others.
// Without a controller all the rest count.
bool CharacterMotor::Accepts(const Collider& c) const {
    if (&c == _capsule || &c.GetGameObject() == &GetGameObject())
        return false;
    return !_controller || _controller->IsColliderValidForCollisions(c);
}

bool CharacterMotor::IsStableNormal(const glm::vec3& n) const {
    // The dot with up is the cosine of the slope: a limit of 60 degrees needs at least 0.5. The
    // small allowance lets a slope exactly at the limit pass despite rounding.
    return glm::dot(n, kUp) >= std::cos(glm::radians(settings.maxStableSlopeAngle)) - 1e-4f;
}

// Whether stable ground lies right beside `point`, a little toward `side` (horizontal,
// unit) and at about its height: what tells a face from an edge, since a capsule's round
// bottom meets a ledge's corner at a slope-like angle. `normal` becomes the face's.
bool CharacterMotor::StableFace(PhysicsWorld& world, const glm::vec3& point, const glm::vec3& side,
                                glm::vec3& normal) {
    constexpr float kAside = 0.08f, kAbove = 0.05f;
    // How far a face at the slope limit can fall over the sideways distance: at 45 degrees 0.08,
    // so the ray is 0.18 long. The cap at 85 degrees keeps the tangent from running off towards
    // infinity.
    const float drop =
        kAside * std::tan(glm::radians(std::min(settings.maxStableSlopeAngle, 85.0f)));
    const glm::vec3 origin = point + side * kAside + kUp * kAbove;
    const int n = world.RaycastNonAlloc(origin, -kUp, _rays, 2.0f * kAbove + drop,
                                        settings.collidableLayers, QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
        const RaycastHit& h = _rays[static_cast<std::size_t>(i)];
        const Collider* c = h.collider.Get();
        // A distance of 0 means that the ray began inside the collider, which says nothing about a
        // face beside the point.
        if (!c || !Accepts(*c) || h.distance <= 0.0f)
            continue;
        // The first usable hit decides, which counts on the query giving the nearest first. Too
        // steep or too low ends the search, as that surface covers whatever is beneath it.
        if (!IsStableNormal(h.normal) || h.distance > kAbove + drop + 0.01f)
            return false;
        normal = h.normal;
        return true;
    }
    return false;
}

// A hit at `point` with `normal` on a capsule whose feet are at `feet`: stable ground when
// its normal is within the limit and it is a face (the lowest point of the capsule, or a
// face that goes on toward the capsule's axis). With `edges`, a stable face on either side
// of an edge also counts (standing on a rim).
bool CharacterMotor::IsStableHit(PhysicsWorld& world, const glm::vec3& feet, const glm::vec3& point,
                                 glm::vec3& normal, bool edges) {
    // `feet` is the motor's position in every call, so heights here are measured from the object's
    // origin, not from the capsule's shape.
    glm::vec3 inward = Horizontal(feet - point);
    const float l = glm::length(inward);
    const float above = glm::dot(point - feet, kUp);
    // Near the lowest point, or right under the axis, the capsule rests on the face itself and the
    // normal can be believed without a ray.
    if (IsStableNormal(normal) && (above <= 2.0f * settings.skinWidth + 1e-3f || l < 1e-4f))
        return true;
    if (l < 1e-4f || above > settings.maxStepHeight + settings.skinWidth)
        return false;
    inward /= l;
    glm::vec3 face = normal;
    // Without `edges` the hit's own normal must also be within the limit, so while sliding a
    // ledge's corner isn't taken for a floor. `normal` changes only on success.
    if (StableFace(world, point, inward, face) && (edges || IsStableNormal(normal))) {
        normal = face;
        return true;
    }
    // The far side of the edge: the capsule's axis has passed the rim but its round bottom still
    // rests on it.
    if (edges && StableFace(world, point, -inward, face)) {
        normal = face;
        return true;
    }
    return false;
}

// Returns the first hit that Accepts() lets through, relying on hits being ordered by distance.
// The capsule must exist; Step() checks that before any cast. Triggers are ignored.
CharacterMotor::Sweep CharacterMotor::Cast(PhysicsWorld& world, const glm::vec3& from,
                                           const glm::vec3& direction, float distance) {
    Sweep s;
    const int n = world.CapsuleCastNonAlloc(Bottom(from), Top(from), _capsule->Radius(), direction,
                                            _hits, distance, settings.collidableLayers,
                                            QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
        const RaycastHit& h = _hits[static_cast<std::size_t>(i)];
        const Collider* c = h.collider.Get();
        if (!c || !Accepts(*c))
            continue;
        s.hit = true;
        s.distance = h.distance;
        s.normal = h.normal;
        s.point = h.point;
        s.collider = c;
        break;
    }
    return s;
}

// A cast of length 0 finds what the capsule touches where it stands. It goes through all hits
// rather than stopping at the first, so that with `report` the controller hears of each one.
bool CharacterMotor::Overlaps(PhysicsWorld& world, const glm::vec3& at, bool report) {
    const int n =
        world.CapsuleCastNonAlloc(Bottom(at), Top(at), _capsule->Radius(), kUp, _hits, 0.0f,
                                  settings.collidableLayers, QueryTriggerInteraction::Ignore);
    bool any = false;
    for (int i = 0; i < n; ++i) {
        const Collider* c = _hits[static_cast<std::size_t>(i)].collider.Get();
        if (!c || !Accepts(*c))
            continue;
        any = true;
        if (report && _controller)
            _controller->OnDiscreteCollision(*c);
    }
    return any;
}

void CharacterMotor::Recover(PhysicsWorld& world, glm::vec3& position) {
    if (!Overlaps(world, position, true))
        return;
    // Tries higher places a quarter radius at a time, at least 0.05: a radius of 0.5 rises by
    // 0.125. If none is free within the search height, the position stays as it was.
    const float stepUp = std::max(0.05f, _capsule->Radius() * 0.25f);
    for (float up = stepUp; up <= settings.recoverySearchHeight + 1e-4f; up += stepUp) {
        const glm::vec3 at = position + kUp * up;
        if (Overlaps(world, at, false))
            continue;
        // Settle back down onto what was found, keeping the skin.
        const Sweep down = Cast(world, at, -kUp, up + settings.skinWidth);
        position = down.hit ? at - kUp * std::max(0.0f, down.distance - settings.skinWidth) : at;
        return;
    }
}

// Returns the new position, and also takes from _velocity what was driven into each face. Any move
// left after the last iteration is dropped.
glm::vec3 CharacterMotor::Slide(PhysicsWorld& world, glm::vec3 position, glm::vec3 move,
                                bool grounded) {
    const float skin = settings.skinWidth;
    glm::vec3 firstPlane(0.0f);
    bool hadPlane = false;
    for (int i = 0; i < settings.maxSlideIterations; ++i) {
        const float len = glm::length(move);
        if (len < 1e-6f)
            break;
        const glm::vec3 dir = move / len;
        // Looks a skin further than the move, so that a wall just past its end still keeps its
        // gap.
        const Sweep s = Cast(world, position, dir, len + skin);
        if (!s.hit) {
            position += move;
            break;
        }
        const float travel = std::max(0.0f, s.distance - skin);
        // With a skin of 0.02, a move of 0.1 and a hit at 0.07, the capsule advances 0.05 and 0.05
        // is left to slide with.
        position += dir * std::min(travel, len);
        move -= dir * std::min(travel, len);

        HitStabilityReport report;
        report.normal = s.normal;
        report.point = s.point;
        glm::vec3 n = s.normal;
        // `n` takes any corrected normal, so the report keeps the one from the sweep and the slide
        // follows the surface that was hit.
        report.isStable = IsStableHit(world, position, s.point, n, false);
        if (_controller) {
            _controller->OnHitStability(*s.collider, report);
            _controller->OnMovementHit(*s.collider, report);
        }
        // A ledge low enough to step onto.
        if (grounded && !report.isStable && glm::length(Horizontal(move)) > 1e-5f &&
            TryStep(world, position, move)) {
            move = glm::vec3(0.0f);
            break;
        }
        glm::vec3 plane = report.normal;
        // On the ground a steep face is a wall: never climbed by sliding up it.
        if (!report.isStable && grounded) {
            // Dropping the vertical part of the normal leaves a slide that can't gain height from
            // the slope. A nearly vertical normal, such as a ceiling's, has no horizontal part to
            // use and stays whole.
            const glm::vec3 h = Horizontal(plane);
            if (glm::length(h) > 1e-5f)
                plane = glm::normalize(h);
        }
        move -= plane * glm::dot(move, plane);
        // Two faces at once (a corner): move along their crease only.
        if (hadPlane && glm::dot(move, firstPlane) < 0.0f) {
            // Sliding off the second face would push back into the first. The cross product lies
            // along both; it isn't unit length, hence the division by its square. Parallel faces
            // have no crease, and the move ends.
            const glm::vec3 crease = glm::cross(firstPlane, plane);
            const float c2 = glm::dot(crease, crease);
            move = c2 > 1e-8f ? crease * (glm::dot(move, crease) / c2) : glm::vec3(0.0f);
        }
        firstPlane = plane;
        hadPlane = true;
        // Removes only the part that points into the face. Speed away from it is kept, and speed
        // into a wall doesn't build up over the steps.
        _velocity -= plane * std::min(0.0f, glm::dot(_velocity, plane));
    }
    return position;
}

// Tries the move as up, forward and down, each a sweep of its own. `position` is written only when
// all three work out, so a failed try leaves the slide to go on from where it was.
bool CharacterMotor::TryStep(PhysicsWorld& world, glm::vec3& position, const glm::vec3& move) {
    const float h = settings.maxStepHeight;
    if (h <= 0.0f)
        return false;
    const Sweep up = Cast(world, position, kUp, h + settings.skinWidth);
    // A low ceiling shortens the rise, and the capsule then goes forward at that lower height.
    const float rise = up.hit ? std::max(0.0f, up.distance - settings.skinWidth) : h;
    glm::vec3 at = position + kUp * rise;
    const glm::vec3 flat = Horizontal(move);
    const float len = glm::length(flat);
    // At least a radius forward, so the capsule's round bottom clears the ledge's edge.
    const float reach = std::max(len, 0.01f);
    // Slide() calls this only with a horizontal move longer than 1e-5, which keeps the division
    // valid.
    const glm::vec3 dir = flat / len;
    const Sweep ahead = Cast(world, at, dir, reach + settings.skinWidth);
    // Blocked before half the reach means that the wall goes on above the step: for a reach of 0.1
    // at least 0.05 must be free.
    if (ahead.hit && ahead.distance - settings.skinWidth < reach * 0.5f)
        return false;
    at += dir * (ahead.hit ? std::max(0.0f, ahead.distance - settings.skinWidth) : reach);
    const Sweep down = Cast(world, at, -kUp, rise + settings.skinWidth);
    glm::vec3 top = down.normal;
    // The landing must exist, be no higher than a step above the start, and be stable. Edges count
    // here because the capsule may have only just got over the rim.
    if (!down.hit || glm::dot(down.point - position, kUp) > h + settings.skinWidth ||
        !IsStableHit(world, at - kUp * std::max(0.0f, down.distance - settings.skinWidth),
                     down.point, top, true))
        return false;
    at -= kUp * std::max(0.0f, down.distance - settings.skinWidth);
    // A landing no higher than the start is no step, only the same floor again.
    if (at.y <= position.y + 1e-4f)
        return false;
    position = at;
    return true;
}

void CharacterMotor::ProbeGround(PhysicsWorld& world, glm::vec3& position, bool snap) {
    const float skin = settings.skinWidth;
    // A character that was on stable ground looks a whole step down, so it stays on stairs and
    // slopes going down. One in the air looks only a little way and isn't pulled to the floor
    // early.
    const float reach = skin + (snap ? settings.maxStepHeight : settings.groundProbeDistance);
    const Sweep s = Cast(world, position, -kUp, reach);
    // Cleared before the cast, so that finding nothing leaves the motor in the air with an upright
    // normal.
    _foundGround = false;
    _stable = false;
    _groundCollider = nullptr;
    _groundNormal = kUp;
    if (!s.hit)
        return;
    HitStabilityReport report;
    report.normal = s.normal;
    report.point = s.point;
    // Stability is judged from where the capsule would come to rest, not from where the probe
    // began.
    const glm::vec3 landed = position - kUp * std::max(0.0f, s.distance - skin);
    report.isStable = IsStableHit(world, landed, s.point, report.normal, true);
    if (_controller)
        _controller->OnHitStability(*s.collider, report);
    const float within = skin + settings.groundProbeDistance;
    // The long reach is for snapping to stable ground; a steep face that far down isn't touched
    // yet.
    if (!report.isStable && s.distance > within)
        return;
    if (report.isStable && !snap && s.distance > within)
        return;
    _foundGround = true;
    _stable = report.isStable;
    _groundNormal = report.normal;
    _groundCollider = s.collider;
    if (_stable)
        position -= kUp * (s.distance - skin);  // down to the skin, or up to it
    if (_controller)
        _controller->OnGroundHit(*s.collider, report);
}

// Written so that a dt that is zero, negative or not a number is refused, before the controller is
// called at all.
void CharacterMotor::Step(float dt) {
    if (!(dt > 0.0f) || !_capsule)
        return;
    PhysicsWorld* world = PhysicsWorldOf(*this);
    if (!world)
        return;
    if (_controller)
        _controller->BeforeMotorUpdate(dt);

    Transform& transform = GetTransform();
    glm::vec3 position = transform.Position();
    Recover(*world, position);

    // A platform stood on moves first, and takes the character with it.
    if (_stable && _groundCollider) {
        if (auto* platform =
                _groundCollider->GetGameObject().GetComponentInParent<MovingPlatform>()) {
            const glm::vec3 carried = platform->Advance(Services().Get<Clock>().FixedTime(), dt);
            if (glm::dot(carried, carried) > 0.0f) {
                // The casts below must meet the platform where it is now, not where it was before
                // the move.
                world->SyncTransforms();
                position += carried;
            }
        }
    }

    // Rotation comes before velocity, so the controller can steer by the facing of this step.
    if (_controller)
        _controller->UpdateRotation(_rotation, dt);
    transform.SetRotation(_rotation);
    if (_controller)
        _controller->UpdateVelocity(_velocity, dt);

    // Read before the time is counted down, so even the shortest ungrounding lasts one whole step.
    const bool forced = _ungroundTime > 0.0f;
    _ungroundTime = std::max(0.0f, _ungroundTime - dt);
    const bool grounded = _stable && !forced;
    glm::vec3 move = _velocity * dt;
    // On stable ground a move into the ground becomes a move along it.
    if (grounded && glm::dot(move, _groundNormal) < 0.0f) {
        // The projection shortens the move, so it is scaled back to its horizontal length: 0.1
        // straight into a 45 degree slope becomes 0.071 along it, then 0.1 again. A move straight
        // down has no horizontal length and becomes zero, so gravity alone doesn't creep down
        // stable slopes.
        const glm::vec3 along = move - _groundNormal * glm::dot(move, _groundNormal);
        const float flat = glm::length(Horizontal(move));
        const float l = glm::length(along);
        move = l > 1e-6f ? along * (flat / l) : glm::vec3(0.0f);
    }
    position = Slide(*world, position, move, grounded);

    // No probe while forced off the ground, or the snap would pull a jump straight back down.
    if (forced) {
        _stable = false;
        _foundGround = false;
        _groundCollider = nullptr;
    } else {
        ProbeGround(*world, position, grounded);
    }
    // Stored before the last two callbacks, which therefore see the final position and ground
    // state.
    transform.SetPosition(position);
    if (_controller) {
        _controller->PostGroundingUpdate(dt);
        _controller->AfterMotorUpdate(dt);
    }
}

// ---- moving platform ----------------------------------------------------------------------

void MovingPlatform::Describe(TypeBuilder<MovingPlatform>& t) {
    t.Field("axis", &MovingPlatform::_axis)
        .Field("speed", &MovingPlatform::_speed)
        .Field("distance", &MovingPlatform::_distance)
        .Field("translationSpeedFactor", &MovingPlatform::_translationSpeedFactor);
}

glm::vec3 MovingPlatform::Velocity() const {
    const float l = glm::length(_axis);
    if (l < 1e-6f)
        return glm::vec3(0.0f);
    // The axis gives direction only; its length doesn't change the speed. _sign flips at each end
    // of the run.
    return _axis / l * (_speed * _translationSpeedFactor * _sign);
}

glm::vec3 MovingPlatform::Advance(double fixedTime, float dt) {
    // Both the platform's own FixedUpdate() and a motor riding it call this, in either order. The
    // first call in a tick moves the platform, and later ones get the same move back, so a rider
    // is carried by the full amount.
    if (fixedTime == _movedAt)
        return _lastMove;
    // Returns before the time is recorded, so a platform enabled later in the tick can still move
    // in it.
    if (!IsActiveAndEnabled())
        return glm::vec3(0.0f);
    _movedAt = fixedTime;
    const float l = glm::length(_axis);
    _lastMove = glm::vec3(0.0f);
    if (l < 1e-6f)
        return _lastMove;
    const glm::vec3 unit = _axis / l;
    const float along = _speed * _translationSpeedFactor * _sign * dt;
    const float distance = _distance.Get();
    if (distance > 0.0f) {
        // Back and forth between the start (0) and `distance`, turning at either end.
        float next = _offset + along;
        // What goes past the end is folded back: distance 4, offset 3.9 and a step of 0.3 give
        // 4.2, then 3.8, so the platform moves by -0.1 and turns.
        if (next > distance) {
            next = 2.0f * distance - next;
            _sign = -_sign;
        } else if (next < 0.0f) {
            next = -next;
            _sign = -_sign;
        }
        // One fold isn't enough when a single step is longer than twice the run; the clamp keeps
        // the offset in range.
        next = std::clamp(next, 0.0f, distance);
        _lastMove = unit * (next - _offset);
        _offset = next;
    } else {
        // A distance of 0 sets no end, and the platform keeps going one way.
        _lastMove = unit * along;
    }
    // Adds to the current position instead of working from a stored start, so a platform moved by
    // other code carries on from there.
    GetTransform().SetPosition(GetTransform().Position() + _lastMove);
    return _lastMove;
}

void MovingPlatform::FixedUpdate() {
    Advance(Services().Get<Clock>().FixedTime(), Services().Get<Clock>().DeltaTime());
}

void RegisterMotorTypes(TypeRegistry& registry) {
    registry.Register<CharacterMotor>("CharacterMotor");
    registry.Register<MovingPlatform>("MovingPlatform");
}

}  // namespace Platform
