/*
 * Joins the hero's states, motor and event buses. Update refreshes the surroundings and gravity
 * before the current state runs, so the state works with this frame's values; what it leaves in
 * CurrentVelocity and CurrentRotation is picked up later by the motor's callbacks. State changes
 * requested through SetCurrentState pass one gate that keeps the leave, enter and notify order.
 * Player actions go to the current state, while game actions and lethal hits act on the controller
 * itself.
 */
#include "player/PlayerController.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/events/DebugFlags.h"
#include "game/LevelManager.h"
#include "game/contracts/FindContract.h"
#include "platform/animation/Animator.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/physics/PhysicsFields.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/time/Clock.h"
#include "player/PlayerAim.h"
#include "player/PlayerInput.h"
#include "player/PlayerTimeScale.h"
#include "player/PlayerWebBrain.h"
#include "player/web/WebLine.h"
#include "world/WalkPath.h"

namespace Corvane::Player {

namespace {

constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);
// Has static lifetime because CurrentAim returns a reference to it when there is no aim component.
const Core::AimResult kNoAim;

}  // namespace

glm::vec3 MotorGroundSpeed(const Platform::CharacterMotor& motor) {
    // The motor keeps the velocity it was asked for, so a hero standing on the ground still
    // reports the small downward pull it carries; only the move along the ground counts.
    glm::vec3 v = motor.Velocity();
    // On flat ground (3, -2, 0) becomes (3, 0, 0): the part along the normal is removed. This
    // relies on a unit-length normal.
    if (motor.IsStableOnGround())
        v -= motor.GroundNormal() * glm::dot(v, motor.GroundNormal());
    return v;
}

namespace {}  // namespace

void PlayerController::Describe(Platform::TypeBuilder<PlayerController>& t) {
    t.Field("moveSpeed", &PlayerController::moveSpeed)
        .Field("rotateSpeed", &PlayerController::rotateSpeed)
        .Field("gravity", &PlayerController::gravity)
        .Field("walkPathLayer", &PlayerController::walkPathLayer)
        .Field("normalGroundLayer", &PlayerController::normalGroundLayer)
        .Field("aimPoint", &PlayerController::aimPoint)
        .Field("animator", &PlayerController::animator)
        .Field("playerInput", &PlayerController::playerInput)
        .Field("playerAim", &PlayerController::playerAim)
        .Field("motor", &PlayerController::motor)
        .Field("webLine", &PlayerController::webLine)
        .Field("playerTimeScale", &PlayerController::playerTimeScale)
        .Field("playerIdleState", &PlayerController::playerIdleState)
        .Field("playerJumpToPointState", &PlayerController::playerJumpToPointState)
        .Field("webBrain", &PlayerController::webBrain)
        .Field("grabEnemyState", &PlayerController::grabEnemyState)
        .Field("jumpAndKillEnemy", &PlayerController::jumpAndKillEnemy)
        .Field("playerLoseState", &PlayerController::playerLoseState)
        .Field("winFeedbacks", &PlayerController::winFeedbacks)
        .Field("loseFeedbacks", &PlayerController::loseFeedbacks);
}

// ---- life cycle -----------------------------------------------------------------------------

void PlayerController::Awake() {
    PlayerEvent::Reset();
    // References set in the scene win; only empty ones are looked up. This has to happen before
    // the motor is given its controller and the states are set up below.
    if (!playerInput)
        playerInput.Reset(GetComponent<PlayerInput>());
    if (!playerAim)
        playerAim.Reset(GetComponent<PlayerAim>());
    if (!motor)
        motor.Reset(GetComponent<Platform::CharacterMotor>());
    if (!webBrain)
        webBrain.Reset(GetComponent<PlayerWebBrain>());
    if (!animator)
        animator.Reset(GetComponentInChildren<Platform::Animator>());
    if (Platform::CharacterMotor* m = motor.Get())
        m->SetController(this);
    else
        Platform::Log::Warning("{}: PlayerController has no CharacterMotor; the hero cannot walk",
                               GetGameObject().Path());

    playerIdleState.SetupState(*this);
    playerJumpToPointState.SetupState(*this);
    grabEnemyState.SetupState(*this);
    jumpAndKillEnemy.SetupState(*this);
    playerLoseState.SetupState(*this);
    // Entered last, once all five states have been set up.
    playerIdleState.EnterState(*this);
}

void PlayerController::OnEnable() {
    PlayerEvent::AddListener(this);
    Tessel::Core::GameActionEvent::AddListener(this);
}

void PlayerController::OnDisable() {
    PlayerEvent::RemoveListener(this);
    Tessel::Core::GameActionEvent::RemoveListener(this);
}

void PlayerController::OnDestroy() {
    // The motor may have been given another controller since; only our own registration is
    // withdrawn.
    if (Platform::CharacterMotor* m = motor.Get(); m && m->Controller() == this)
        m->SetController(nullptr);
}

// ---- every frame ----------------------------------------------------------------------------

void PlayerController::ProbeWalkPath() {
    Platform::PhysicsWorld* world = Platform::PhysicsWorldOf(*this);
    Platform::RaycastHit hit;
    // The sphere starts 1 m above the hero's position and its centre travels 2 m down, ending 1 m
    // below it. A miss clears the path, so a stale one is not kept while airborne.
    if (world &&
        world->SphereCast(GetTransform().Position() + kUp, 0.4f, -kUp, hit, 2.0f, walkPathLayer))
        _currentWalkPath.Reset(Core::FindContract<World::WalkPath>(hit));
    else
        _currentWalkPath.Reset();
}

void PlayerController::CheckGround() {
    const Platform::CharacterMotor* m = motor.Get();
    // A motor about to leave the ground already counts as airborne, even if it still reports
    // stable footing.
    const bool grounded = m && m->IsStableOnGround() && !m->MustUnground();
    // _isGrounded still holds last frame's answer here, which makes this the landing edge.
    // Listeners of OnLand that ask IsGrounded therefore still get false.
    if (grounded && !_isGrounded) {
        OnLand.Invoke();
        if (Tessel::Core::DebugFlags::DebugMode())
            Platform::Log::Info("Land");
    }
    _isGrounded = grounded;
}

void PlayerController::Update() {
    const float dt = Services().Get<Platform::Clock>().DeltaTime();
    ProbeWalkPath();
    CheckGround();
    GravityForce += kUp * gravity * dt;
    // Overwrites the sum while grounded, so fall speed does not build up and a drop starts from
    // -2. At gravity -20, half a second in the air then brings it to about -12.
    if (_isGrounded)
        GravityForce = glm::vec3(0.0f, -2.0f, 0.0f);
    if (_currentState)
        _currentState->OnUpdateState(dt);
    if (Platform::Animator* a = animator.Get())
        a->SetBool(Grounded, _isGrounded);
}

// ---- motor callbacks ------------------------------------------------------------------------

void PlayerController::UpdateRotation(glm::quat& rotation, float dt) {
    const Platform::CharacterMotor* m = motor.Get();
    // A hero who is practically still keeps his facing, even if CurrentRotation differs.
    if (!m || glm::length(MotorGroundSpeed(*m)) <= 0.1f)
        return;
    // At rotateSpeed 5 a 0.02 s step turns a tenth of the remaining way; the clamp stops a long
    // step from turning past the goal.
    rotation = glm::slerp(rotation, CurrentRotation, std::clamp(rotateSpeed * dt, 0.0f, 1.0f));
}

void PlayerController::UpdateVelocity(glm::vec3& velocity, float dt) {
    // Replaces the motor's velocity outright and adds no gravity, so whoever writes
    // CurrentVelocity must include GravityForce if the hero is to fall.
    velocity = CurrentVelocity;
}

// ---- states ---------------------------------------------------------------------------------

void PlayerController::SetCurrentState(PlayerState* newState) {
    // The new state is asked with the current one as argument, which is null on the first switch.
    // A refusal leaves everything untouched.
    if (!newState || newState == _currentState || !newState->CanEnterState(_currentState))
        return;
    PlayerState* previous = _currentState;
    // The old state ends while it is still current; the new one is already current when its
    // OnEnterState runs. Listeners hear of the switch last.
    if (previous)
        previous->OnEndStateAndEnter(newState);
    _currentState = newState;
    newState->OnEnterState(*this);
    OnCurrentStateChanged.Invoke(newState, previous);
}

void PlayerController::OnPlayerAction(std::string_view action) {
    if (_currentState)
        _currentState->OnPlayerAction(action);
}

void PlayerController::OnGameAction(Tessel::Core::GameAction action) {
    // Winning plays feedback only and leaves the current state alone; losing also enters the lose
    // state.
    if (action == Tessel::Core::GameAction::WinGame) {
        PlayFeedbacks(winFeedbacks);
    } else if (action == Tessel::Core::GameAction::LoseGame) {
        playerLoseState.EnterState(*this);
        PlayFeedbacks(loseFeedbacks);
    }
}

// ---- placement and lethal hits --------------------------------------------------------------

void PlayerController::SetStartPos(Platform::GameObject& playerSpawnPoint) {
    const Platform::Transform& spawn = playerSpawnPoint.GetTransform();
    // Without this the next UpdateRotation on a moving hero would turn him back toward the facing
    // he had before placement.
    CurrentRotation = spawn.Rotation();
    if (Platform::CharacterMotor* m = motor.Get())
        m->SetPositionAndRotation(spawn.Position(), spawn.Rotation());
    else {
        GetTransform().SetPosition(spawn.Position());
        GetTransform().SetRotation(spawn.Rotation());
    }
}

void PlayerController::LethalHit() {
    // Further hits after the hero has lost are dropped, so LoseGame is not called again from here.
    // The lose feedbacks are left to OnGameAction.
    if (_currentState == &playerLoseState)
        return;
    playerLoseState.EnterState(*this);
    if (Core::LevelManager* levelManager = Core::LevelManager::Instance())
        levelManager->LoseGame();
}

void PlayerController::DieFromLaser(Platform::Component& laser) {
    LethalHit();
}

void PlayerController::KillByProjectile(Platform::Component& enemyProjectile) {
    LethalHit();
}

// ---- views ----------------------------------------------------------------------------------

std::string_view PlayerController::CurrentStateName() const {
    return _currentState ? _currentState->StateName() : std::string_view();
}

float PlayerController::CurrentTimeScale() const {
    const PlayerTimeScale* t = playerTimeScale.Get();
    // Without a time scale component the hero counts as running at normal speed.
    return t ? t->CurrentTimeScale() : 1.0f;
}

Platform::GameObject* PlayerController::CurrentWalkPathObject() const {
    const World::WalkPath* path = _currentWalkPath.Get();
    return path ? &path->GetGameObject() : nullptr;
}

const Core::AimResult& PlayerController::CurrentAim() const {
    const PlayerAim* aim = playerAim.Get();
    return aim ? aim->NearestAimResult() : kNoAim;
}

}  // namespace Corvane::Player
