/*
 * Walks the hero from the input and decides what an aim press does. OnUpdateState writes velocity
 * and rotation to the controller, following the walk path where it can. OnAimButtonPressed copies
 * the aim result and tries a leap at an enemy, then a web shot, then a jump to the point. Shoot
 * runs inside this state: while _currentState is Shoot, walking and further presses are ignored,
 * and the routine waits for TimeToShoot, which OnPlayerAction raises.
 */
#include "player/states/PlayerIdleState.h"

#include <glm/geometric.hpp>

#include "core/events/DebugFlags.h"
#include "enemies/Enemy.h"
#include "game/contracts/FindContract.h"
#include "game/contracts/IWebShoot.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Instantiate.h"
#include "platform/time/Clock.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerAim.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "player/PlayerTimeScale.h"
#include "player/PlayerWebBrain.h"
#include "player/web/WebProjectile.h"
#include "world/WalkPath.h"

namespace Corvane::Player::States {

namespace {

constexpr float kShotTurnDuration = 0.1f;  // seconds of the turn toward the target
constexpr float kShotWaitLimit = 1.0f;     // longest wait for "OnTimeToShoot" (seconds)

}  // namespace

void PlayerIdleState::SetupState(PlayerController& playerController) {
    // Comes first because it sets _player, which the button's callback relies on.
    PlayerState::SetupState(playerController);
    _currentState = IdleStateState::Idle;
    // Subscribed once, at setup, and not on each entry, which would make one press act several
    // times. The subscription stays while other states are current, hence the IsStateActive test
    // in OnAimButtonPressed.
    if (PlayerInput* input = playerController.PlayerInputComponent())
        input->OnAimButtonPressed.Add([this] { OnAimButtonPressed(); }, this);
    else
        Platform::Log::Warning(
            "{}: PlayerController has no PlayerInput; the aim button does nothing",
            playerController.GetGameObject().Path());
}

void PlayerIdleState::OnEnterState(PlayerController& playerController) {
    PlayerState::OnEnterState(playerController);
    if (PlayerTimeScale* timeScale = playerController.PlayerTimeScaleComponent())
        timeScale->SetTimeScale(false);
}

void PlayerIdleState::OnEndStateAndEnter(PlayerState* newState) {
    PlayerState::OnEndStateAndEnter(newState);
    if (PlayerTimeScale* timeScale = _player->PlayerTimeScaleComponent())
        timeScale->SetTimeScale(true);
}

void PlayerIdleState::OnPlayerAction(std::string_view action) {
    // Only raises a flag, which the Shoot routine sees at its next poll. One raised outside a shot
    // has no effect, since Shoot clears it before waiting.
    if (action == "OnTimeToShoot")
        TimeToShoot = true;
}

void PlayerIdleState::OnUpdateState(float dt) {
    if (_currentState == IdleStateState::Shoot)
        return;  // the shot owns the hero; CurrentVelocity keeps its last value
    PlayerController& player = *_player;
    const PlayerInput* input = player.PlayerInputComponent();
    const glm::vec3 v = input ? input->InputsBasedOnCamera() : glm::vec3(0.0f);
    const float m = glm::length(v);
    const glm::vec3 position = _transform->GetTransform().Position();
    glm::vec3 walking = v * player.moveSpeed;

    World::WalkPath* path = player.CurrentWalkPath();
    if (walkOnWalkPath && path && path->CanSteer()) {
        Platform::PhysicsWorld* world = Platform::PhysicsWorldOf(player);
        // Two distances are used here: the ground check looks one frame ahead, the path query a
        // whole second. At moveSpeed 5, a full push and 0.02 s per frame, that is 0.1 and 5 units.
        const glm::vec3 next = position + v * player.moveSpeed * dt;
        // The path steers only while the next step is clear of normalGroundLayer; otherwise the
        // free walking vector from above stands.
        if (world && !world->CheckSphere(next, 0.2f, player.normalGroundLayer)) {
            const glm::vec3 onPath = path->FindPointOnPath(position + v * player.moveSpeed);
            const glm::vec3 toPath = onPath - position;
            const float distance = glm::length(toPath);
            // The path gives the direction and the stick the speed, so a half push still walks at
            // half speed. If the path point is the hero's own position there is no direction, and
            // the hero stands.
            walking =
                distance > 1e-5f ? toPath / distance * (m * player.moveSpeed) : glm::vec3(0.0f);
        }
    }

    // Gravity is added after steering, so following the path does not rescale it.
    player.CurrentVelocity = walking + player.GravityForce;

    Platform::Animator* animator = player.Animator();
    if (m > 0.1f) {
        if (animator)
            animator->SetFloat(Speed, m, 0.25f, dt);
        // v has length m, so the quotient is a unit vector. At 0.1 or less the branch is skipped
        // and the hero keeps facing the way it last walked.
        player.CurrentRotation = Platform::Math::LookRotation(v / m);
    } else if (animator) {
        animator->SetFloat(Speed, 0.0f, 0.1f, dt);
    }
}

// Returns false when the hit is no enemy or the target is gone, which leaves the press to the
// caller's next choices.
bool PlayerIdleState::TryEnemyAimPress(const Core::AimResult& snapshot) {
    EnemySystem::Enemy* enemy = Core::FindContract<EnemySystem::Enemy>(snapshot.Hit);
    Core::IAimTarget* target = snapshot.AimTarget.Get();
    if (!enemy || !target)
        return false;
    // Both kill types leap at the enemy and strike: the brain is asked so that its answer
    // can be logged and tested, the grab is reached through the grab state alone.
    if (PlayerWebBrain* brain = _player->WebBrain()) {
        const auto type = brain->GetEnemyKillType(snapshot, *enemy);
        if (Tessel::Core::DebugFlags::DebugMode())
            Platform::Log::Info(
                "Kill type <color=White>{}</color>",
                type == PlayerWebBrain::EnemyKillType::Grab ? "Grab" : "MoveToEnemy");
    }
    _player->JumpAndKillEnemy().KillEnemy(*enemy, target->GetInteractPoint(snapshot.Hit.point),
                                          snapshot);
    return true;
}

void PlayerIdleState::OnAimButtonPressed() {
    if (!IsStateActive())
        return;
    // A press mid-shot, or with nothing marked now, has nothing to act on.
    if (_currentState == IdleStateState::Shoot)
        return;
    const PlayerAim* aim = _player->PlayerAimComponent();
    if (!aim || !aim->NearestAimResult().IsActive)
        return;

    // Copied because a shot runs on for many frames after this call, while the aim may choose
    // another target. The shot must keep to what was marked at the press.
    Core::AimResult snapshot;
    snapshot.IsActive = true;
    snapshot.AimTarget = aim->NearestAimResult().AimTarget;
    snapshot.Hit = aim->NearestAimResult().Hit;
    Core::IAimTarget* target = snapshot.AimTarget.Get();
    if (!snapshot.Hit.HitObject() || !target)
        return;

    // The order matters for an object that fits several cases: an enemy that also offers IWebShoot
    // is leapt at, not shot.
    if (TryEnemyAimPress(snapshot))
        return;

    if (Core::IWebShoot* webShoot = Core::FindContract<Core::IWebShoot>(snapshot.Hit)) {
        _player->StartRoutine(Shoot(snapshot, Platform::Ref<Core::IWebShoot>(webShoot)));
        return;
    }

    // The remaining case: the target is neither an enemy nor something to shoot at, so the hero
    // leaps to its interact point.
    _player->PlayerJumpToPointState().JumpTo(target->GetInteractPoint(snapshot.Hit.point),
                                             snapshot);
}

// Plays one web shot over several frames without leaving the idle state. The motor is off from the
// first step to the last, so each way through must reach the end, where it is switched on again.
Platform::Routine PlayerIdleState::Shoot(Core::AimResult aimResult,
                                         Platform::Ref<Core::IWebShoot> webShoot) {
    PlayerController& player = *_player;
    Platform::Transform& hero = _transform->GetTransform();
    const Platform::Ref<Platform::GameObject> hitObject(aimResult.Hit.HitObject());

    // 1. Stand still and start the shooting pose.
    if (Platform::CharacterMotor* motor = player.Motor())
        motor->SetEnabled(false);
    _currentState = IdleStateState::Shoot;
    if (Platform::Animator* animator = player.Animator())
        animator->SetTrigger("Shoot");
    // Cleared before the first wait, or a flag left from earlier would release the projectile as
    // soon as the turn ended. If the event arrives during the turn, the wait below is skipped.
    TimeToShoot = false;

    // 2. Turn to face the target on the ground plane. (The tween is held here and polled:
    // a lambda owning it inside the co_await would be destroyed twice by GCC 12.)
    Platform::TweenHandle turn;
    if (Platform::GameObject* object = hitObject.Get()) {
        glm::vec3 look = object->GetTransform().Position() - hero.Position();
        // Without the height difference the hero turns only about the vertical axis and does not
        // tilt toward a higher or lower target.
        look.y = 0.0f;
        if (glm::length(look) > 1e-5f)
            turn = Platform::Tweens::Rotate(
                hero, Platform::Math::LookRotation(glm::normalize(look)), kShotTurnDuration);
    }
    while (turn && turn->IsActive())
        co_await Platform::NextFrame();
    turn.reset();

    // 3. Wait for the pose's "OnTimeToShoot", or about a second.
    float timer = 0.0f;
    // The limit lets the shot go on when the event does not come, for example without an animator.
    // At 0.02 s per frame it gives up after about 50 frames.
    while (!TimeToShoot && timer < kShotWaitLimit) {
        timer += player.Services().Get<Platform::Clock>().DeltaTime();
        co_await Platform::NextFrame();
    }

    // 4.-6. Release the projectile.
    PlayFeedbacks(shootFeedbacks);
    Core::IAimTarget* target = aimResult.AimTarget.Get();
    // Asked after the waits, not at the press; if the target reference is empty by now, the
    // recorded hit point is used.
    const glm::vec3 point =
        target ? target->GetInteractPoint(aimResult.Hit.point) : aimResult.Hit.point;
    const WebProjectile* prefab = projectilePrefab.Get();
    const Platform::GameObject* spawn = webProjectileSpawnPoint.Get();
    if (prefab) {
        // Without a spawn point the projectile starts at the hero's own position.
        const glm::vec3 from = spawn ? spawn->GetTransform().Position() : hero.Position();
        Platform::GameObject& projectile =
            Platform::Instantiate(prefab->GetGameObject(), from, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                  *_transform->GetScene());
        if (WebProjectile* web = projectile.GetComponent<WebProjectile>()) {
            // The callback gets its own copy of the reference and does not capture this, so it
            // does not depend on the state when it runs.
            const Platform::Ref<Platform::FeedbackPlayer> explosion = explosionFeedbacks;
            web->Shoot(point, webShoot.Get(), [explosion] { PlayFeedbacks(explosion); });
        }
    } else {
        Platform::Log::Warning(
            "{}: the idle state has no projectilePrefab; the shot releases nothing",
            _transform->Path());
    }

    // 7. Walk on from where the turn left the hero.
    _currentState = IdleStateState::Idle;
    if (Platform::CharacterMotor* motor = player.Motor()) {
        // The tween turned the transform while the motor was off. Handing that rotation over
        // before enabling keeps the motor from resuming with the one it had before the shot.
        motor->SetRotation(hero.Rotation());
        motor->SetEnabled(true);
    }
}

}  // namespace Corvane::Player::States
