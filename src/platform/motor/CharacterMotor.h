#pragma once
// platform/motor: a kinematic capsule mover of our own on the physics queries, and the
// moving platform that carries one standing on it.
//
// The motor moves its object once per fixed step, while enabled. Its capsule is the
// CapsuleCollider on the same object (made in Awake when missing), a static collider of
// the object's layer and tag, so the queries and triggers of others hit the character;
// switching the motor off leaves that collider in the world. Units: metres, seconds,
// degrees; world up is +Y and the capsule stands along it (rotation turns it about Y).
//
// One step, in this order: the controller's BeforeMotorUpdate; recovery when the capsule
// starts inside geometry; the carry of a moving platform stood on; UpdateRotation;
// UpdateVelocity; collide-and-slide by capsule sweeps; the ground probe (OnGroundHit,
// OnHitStability); PostGroundingUpdate; AfterMotorUpdate. A step of zero time does nothing.
//
// What the motor promises:
//  - It ends each step at least skinWidth / 2 away from what it sweeps against (it aims
//    for skinWidth), so it neither sinks into nor tunnels through static geometry,
//    whatever the velocity and at any frame time: the engine cuts frames into fixed steps
//    and each step sweeps its whole move.
//  - A capsule that starts a step overlapping geometry by more than a millimetre (placed
//    there, or pushed by something that moved into it) is lifted to the nearest free
//    place above, within recoverySearchHeight, in that step; OnDiscreteCollision reports
//    each collider it was in. With no room there it stays and says so each step.
//  - Ground state comes from the contact normals under the capsule, never from the
//    vertical velocity: stable ground is a surface within maxStableSlopeAngle of up,
//    found within the probe below the capsule. On stable ground the motor stays on it
//    (down steps up to maxStepHeight included) unless forced off.
//  - Walking into a slope steeper than the limit does not climb it; walls slide.
//  - A ledge up to maxStepHeight with a stable top is stepped onto.
//  - Gravity is the controller's job: the motor applies only the velocity it is given.

#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsFields.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Component.h"

namespace Platform {

class MovingPlatform;
class TypeRegistry;
template <typename T>
class TypeBuilder;

// What the motor found about one hit, for the controller to read or overrule.
struct HitStabilityReport {
    bool isStable = false;  // within the slope limit
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec3 point{0.0f};
};

// The controller the motor calls back each fixed step (a hero's controller, an enemy's).
class ICharacterController {
public:
    virtual ~ICharacterController() = default;
    virtual void BeforeMotorUpdate(float dt) {}
    // May change the rotation the motor takes this step.
    virtual void UpdateRotation(glm::quat& rotation, float dt) = 0;
    // May change the velocity (metres per second) the motor moves by this step.
    virtual void UpdateVelocity(glm::vec3& velocity, float dt) = 0;
    virtual void PostGroundingUpdate(float dt) {}
    virtual void AfterMotorUpdate(float dt) {}
    // Whether `collider` blocks the character; false: it is passed through.
    virtual bool IsColliderValidForCollisions(const Collider& collider) { return true; }
    virtual void OnGroundHit(const Collider& collider, const HitStabilityReport& report) {}
    virtual void OnMovementHit(const Collider& collider, const HitStabilityReport& report) {}
    // Seen for every hit before the motor acts on it; may change isStable.
    virtual void OnHitStability(const Collider& collider, HitStabilityReport& report) {}
    // The capsule was found inside `collider` at the start of a step.
    virtual void OnDiscreteCollision(const Collider& collider) {}
};

struct MotorSettings {
    // Gap kept between the capsule and what it touches (metres). Too small: float
    // rounding lets sweeps start inside; too large: the character visibly hovers.
    float skinWidth = 0.02f;
    // Steepest stable ground (degrees from up). Steeper surfaces are walls.
    float maxStableSlopeAngle = 50.0f;
    // Highest ledge stepped onto, and deepest drop followed while grounded (metres).
    // Too large: the character climbs boxes and snaps down edges.
    float maxStepHeight = 0.3f;
    // How far below the capsule ground is looked for while airborne (metres).
    float groundProbeDistance = 0.05f;
    // Slides per step; corners need two or three, more only costs time.
    int maxSlideIterations = 4;
    // How high above its place an overlapping capsule looks for room (metres).
    float recoverySearchHeight = 2.0f;
    // What the capsule collides with.
    LayerMask collidableLayers = LayerMask::All();
};

class CharacterMotor : public Component {
public:
    MotorSettings settings;

    void SetController(ICharacterController* controller) { _controller = controller; }
    ICharacterController* Controller() const { return _controller; }
    CapsuleCollider* Capsule() const { return _capsule; }

    // Ground state of the last step.
    bool IsStableOnGround() const { return _stable; }
    bool FoundAnyGround() const { return _foundGround; }
    const glm::vec3& GroundNormal() const { return _groundNormal; }
    const Collider* GroundCollider() const { return _groundCollider; }
    // The velocity applied at the last step (after sliding), metres per second.
    const glm::vec3& Velocity() const { return _velocity; }
    const glm::quat& Rotation() const { return _rotation; }

    // No ground for `seconds` (at least the next step): no snapping, not stable.
    void ForceUnground(float seconds = 0.1f);
    bool MustUnground() const { return _ungroundTime > 0.0f; }
    // Places the character at once, without sweeping or interpolation.
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);

    // One step of `dt` seconds (the engine calls it from FixedUpdate; tests may too).
    void Step(float dt);

    void Awake() override;
    void FixedUpdate() override;

    static void Describe(TypeBuilder<CharacterMotor>& t);

private:
    struct Sweep {
        bool hit = false;
        float distance = 0.0f;
        glm::vec3 normal{0.0f};
        glm::vec3 point{0.0f};
        const Collider* collider = nullptr;
    };
    glm::vec3 Bottom(const glm::vec3& position) const;
    glm::vec3 Top(const glm::vec3& position) const;
    Sweep Cast(PhysicsWorld& world, const glm::vec3& from, const glm::vec3& direction,
               float distance);
    bool Overlaps(PhysicsWorld& world, const glm::vec3& at, bool report);
    bool Accepts(const Collider& c) const;
    bool IsStableNormal(const glm::vec3& n) const;
    bool StableFace(PhysicsWorld& world, const glm::vec3& point, const glm::vec3& side,
                    glm::vec3& normal);
    bool IsStableHit(PhysicsWorld& world, const glm::vec3& feet, const glm::vec3& point,
                     glm::vec3& normal, bool edges);
    void Recover(PhysicsWorld& world, glm::vec3& position);
    glm::vec3 Slide(PhysicsWorld& world, glm::vec3 position, glm::vec3 move, bool grounded);
    bool TryStep(PhysicsWorld& world, glm::vec3& position, const glm::vec3& move);
    void ProbeGround(PhysicsWorld& world, glm::vec3& position, bool snap);

    ICharacterController* _controller = nullptr;
    CapsuleCollider* _capsule = nullptr;
    bool _stable = false;
    bool _foundGround = false;
    glm::vec3 _groundNormal{0.0f, 1.0f, 0.0f};
    const Collider* _groundCollider = nullptr;
    glm::vec3 _velocity{0.0f};
    glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _ungroundTime = 0.0f;
    std::array<RaycastHit, 16> _hits;  // sweeps' scratch
    std::array<RaycastHit, 4> _rays;
};

// Moves its object along `axis` at `speed` × translationSpeedFactor, back and forth over
// `distance` (0: without end), while enabled. Its colliders are static colliders that
// follow the move; a motor standing on it is carried along by the same amount.
class MovingPlatform : public Component {
public:
    glm::vec3 Axis() const { return _axis; }
    void SetAxis(const glm::vec3& axis) { _axis = axis; }
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    float Distance() const { return _distance; }
    // Negative distances are taken as 0 (no turning).
    void SetDistance(float distance) { _distance = distance > 0.0f ? distance : 0.0f; }
    float TranslationSpeedFactor() const { return _translationSpeedFactor; }
    void SetTranslationSpeedFactor(float factor) { _translationSpeedFactor = factor; }
    // Metres per second now.
    glm::vec3 Velocity() const;
    // Moves this fixed step's share once, however often it is asked within one step;
    // returns the move (metres). Motors ask it before they move, so the order of the
    // two in the step does not matter.
    glm::vec3 Advance(double fixedTime, float dt);

    void FixedUpdate() override;

    static void Describe(TypeBuilder<MovingPlatform>& t);

private:
    glm::vec3 _axis{1.0f, 0.0f, 0.0f};   // world direction, need not be unit
    float _speed = 1.0f;                 // metres per second at factor 1
    NotNegative<float> _distance{0.0f};  // metres of travel before turning; 0: none
    float _translationSpeedFactor = 1.0f;
    float _offset = 0.0f;  // metres along the axis from the start
    float _sign = 1.0f;
    double _movedAt = -1.0;
    glm::vec3 _lastMove{0.0f};
};

// Registers the motor's component types.
void RegisterMotorTypes(TypeRegistry& registry);

}  // namespace Platform
