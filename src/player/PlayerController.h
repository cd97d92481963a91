#pragma once
// PlayerController: the component at the hero's root. It owns the hero's states (plain
// objects, tuned with the controller in the scene) and switches between them, hands the
// character motor the velocity and facing the current state chose, tracks the ground and
// the walk path beneath the hero, applies gravity, passes animation actions on to the
// current state, plays the win and lose feedback sets and takes the lethal hits (lasers,
// enemy projectiles). Everything below the player folder sees it as Core::IPlayer.
//
// The hero moves only through the motor while walking: the states write CurrentVelocity
// and CurrentRotation, the motor applies them at its next fixed step. Leaps and shots
// switch the motor off and move the hero's object themselves.
//
// Per frame, in order: walk path probe, ground check (OnLand on the landing frame),
// gravity, the current state's update, the animator's "IsGrounded".

#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/events/GameEvents.h"
#include "game/contracts/IPlayer.h"
#include "platform/animation/AnimatorController.h"
#include "platform/event/Event.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/motor/CharacterMotor.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TypeBuilder.h"
#include "player/PlayerEvent.h"
#include "player/states/PlayerGrabEnemyState.h"
#include "player/states/PlayerIdleState.h"
#include "player/states/PlayerJumpAndKillEnemy.h"
#include "player/states/PlayerJumpToPointState.h"
#include "player/states/PlayerLoseState.h"

namespace Platform {
class Animator;
}

namespace Corvane::World {
class WalkPath;
}

namespace Corvane::Player {

class PlayerAim;
class PlayerInput;
class PlayerState;
class PlayerTimeScale;
class PlayerWebBrain;
class WebLine;

// The motor's last velocity along the ground it stands on (all of it while airborne).
glm::vec3 MotorGroundSpeed(const Platform::CharacterMotor& motor);

class PlayerController : public Platform::Component,
                         public Platform::ICharacterController,
                         public IPlayerEventListener,
                         public Tessel::Core::IGameActionListener,
                         public Core::IPlayer {
public:
    static void Describe(Platform::TypeBuilder<PlayerController>& t);
    static constexpr int Grounded = Platform::AnimatorHash("IsGrounded");

    // ---- tuning --------------------------------------------------------------------------
    float moveSpeed = 5.0f;    // walking speed, metres per second
    float rotateSpeed = 5.0f;  // turning: slerp factor per second toward CurrentRotation
    float gravity = -20.0f;    // metres per second squared, added to GravityForce per frame
    Platform::LayerMask walkPathLayer = Platform::LayerMask::None();
    Platform::LayerMask normalGroundLayer = Platform::LayerMask::None();
    Platform::Ref<Platform::GameObject> aimPoint;    // where enemies aim and shoot
    Platform::Ref<Platform::Animator> animator;      // filled from the hero or below when empty
    Platform::Ref<PlayerInput> playerInput;          // filled from this object when empty
    Platform::Ref<PlayerAim> playerAim;              // filled from this object when empty
    Platform::Ref<Platform::CharacterMotor> motor;   // filled from this object when empty
    Platform::Ref<WebLine> webLine;                  // the web the leaps draw; must be set
    Platform::Ref<PlayerTimeScale> playerTimeScale;  // must be set
    Platform::Ref<PlayerWebBrain> webBrain;          // filled from this object when empty
    States::PlayerIdleState playerIdleState;
    States::PlayerJumpToPointState playerJumpToPointState;
    States::PlayerGrabEnemyState grabEnemyState;
    States::PlayerJumpAndKillEnemy jumpAndKillEnemy;
    States::PlayerLoseState playerLoseState;
    Platform::Ref<Platform::FeedbackPlayer> winFeedbacks;
    Platform::Ref<Platform::FeedbackPlayer> loseFeedbacks;

    // ---- read-only views of the tuning ----
    float MoveSpeed() const { return moveSpeed; }
    float RotateSpeed() const { return rotateSpeed; }
    Platform::LayerMask WalkPathLayer() const { return walkPathLayer; }
    Platform::LayerMask NormalGroundLayer() const { return normalGroundLayer; }
    Platform::Animator* Animator() const { return animator.Get(); }
    PlayerInput* PlayerInputComponent() const { return playerInput.Get(); }
    PlayerAim* PlayerAimComponent() const { return playerAim.Get(); }
    Platform::CharacterMotor* Motor() const { return motor.Get(); }
    WebLine* WebLineComponent() const { return webLine.Get(); }
    Player::PlayerTimeScale* PlayerTimeScaleComponent() const { return playerTimeScale.Get(); }
    States::PlayerIdleState& PlayerIdleState() { return playerIdleState; }
    States::PlayerJumpToPointState& PlayerJumpToPointState() { return playerJumpToPointState; }
    States::PlayerGrabEnemyState& GrabEnemyState() { return grabEnemyState; }
    States::PlayerJumpAndKillEnemy& JumpAndKillEnemy() { return jumpAndKillEnemy; }
    PlayerWebBrain* WebBrain() const { return webBrain.Get(); }
    States::PlayerLoseState& PlayerLoseState() { return playerLoseState; }

    // ---- run time ------------------------------------------------------------------------
    World::WalkPath* CurrentWalkPath() const { return _currentWalkPath.Get(); }
    glm::vec3 GravityForce{0.0f};     // accumulated vertical velocity from gravity
    glm::vec3 CurrentVelocity{0.0f};  // what the motor applies at its next step
    glm::quat CurrentRotation{1.0f, 0.0f, 0.0f, 0.0f};  // the facing the motor turns toward
    PlayerState* CurrentState() const { return _currentState; }
    // The state switch: refused when `newState` is current or will not enter.
    void SetCurrentState(PlayerState* newState);
    void EnterNewState(PlayerState* newState) { SetCurrentState(newState); }

    Platform::Event<PlayerState*, PlayerState*> OnCurrentStateChanged;  // (new, old)
    Platform::Event<> OnLand;

    // ---- Core::IPlayer -------------------------------------------------------------------
    Platform::GameObject& PlayerObject() const override { return GetGameObject(); }
    glm::vec3 Position() const override { return GetTransform().Position(); }
    Platform::GameObject* AimPoint() const override { return aimPoint.Get(); }
    bool IsAlive() const override { return _isAlive; }
    bool IsGrounded() const override { return _isGrounded; }
    bool IsIdle() const override { return _currentState == &playerIdleState; }
    bool IsLeaping() const override { return playerJumpToPointState.IsStateActive(); }
    std::string_view CurrentStateName() const override;
    float CurrentTimeScale() const override;
    Platform::GameObject* CurrentWalkPathObject() const override;
    const Core::AimResult& CurrentAim() const override;
    void SetStartPos(Platform::GameObject& playerSpawnPoint) override;
    void DieFromLaser(Platform::Component& laser) override;
    void KillByProjectile(Platform::Component& enemyProjectile) override;

    // Marks the hero dead (the lose state's entry).
    void SetDead() { _isAlive = false; }

    // ---- bus callbacks ----
    void OnPlayerAction(std::string_view action) override;
    void OnGameAction(Tessel::Core::GameAction action) override;

    // ---- motor callbacks ----
    void UpdateRotation(glm::quat& rotation, float dt) override;
    void UpdateVelocity(glm::vec3& velocity, float dt) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LethalHit();
    void ProbeWalkPath();
    void CheckGround();

    Platform::Ref<World::WalkPath> _currentWalkPath;
    PlayerState* _currentState = nullptr;
    bool _isAlive = true;
    bool _isGrounded = false;
};

}  // namespace Corvane::Player
