/*
 * Runs the grab of one enemy. GrabEnemy enters the state, turns both bodies and starts
 * IEGrabEnemy, which takes the enemy through rope, pull and kill. _grabState links that routine to
 * OnUpdateState: during ShootWeb the rope's own tween moves its end, and afterwards OnUpdateState
 * pins the end to the enemy each frame.
 */
#include "player/states/PlayerGrabEnemyState.h"

#include <glm/geometric.hpp>

#include "enemies/Enemy.h"
#include "platform/effects/LineRenderer.h"
#include "platform/math/MathUtil.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "player/web/WebLine.h"

namespace Corvane::Player::States {

namespace {
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);
}

glm::vec3 PlayerGrabEnemyState::EnemyAimPoint(const EnemySystem::Enemy& enemy) const {
    if (const Platform::GameObject* point = enemy.aimPoint.Get())
        return point->GetTransform().Position();
    return enemy.GetTransform().Position();
}

// SetupState must have run before this call, because _player is read before EnterState.
void PlayerGrabEnemyState::GrabEnemy(EnemySystem::Enemy& enemy) {
    PlayerController& player = *_player;
    _enemyToGrab.Reset(&enemy);
    EnterState(player);
    // A finished grab leaves MoveUp behind, so the phase is set back for each new one.
    _grabState = GrabState::ShootWeb;

    glm::vec3 h = enemy.GetTransform().Position() - _transform->GetTransform().Position();
    h.y = 0.0f;
    const float d = glm::length(h);
    // With the enemy straight below there is no horizontal direction to look along, so both keep
    // their rotation.
    if (d > 1e-5f)
        player.CurrentRotation = Platform::Math::LookRotation(h / d);
    enemy.PrepareToDie();
    // The enemy turns its back to the hero.
    if (d > 1e-5f)
        Platform::Tweens::Rotate(enemy.GetTransform(), Platform::Math::LookRotation(h / d),
                                 kTurnDuration);
    player.StartRoutine(IEGrabEnemy(Platform::Ref<EnemySystem::Enemy>(&enemy)));
}

// The reference is taken by value, so the coroutine's frame keeps its own copy across the waits;
// it is tested before each use.
Platform::Routine PlayerGrabEnemyState::IEGrabEnemy(Platform::Ref<EnemySystem::Enemy> enemy) {
    PlayerController& player = *_player;
    // 1. The rope flies to the enemy's aim point.
    Platform::TweenHandle rope;
    if (WebLine* line = grabWebLine.Get(); line && enemy)
        rope = line->Shoot(_transform->GetTransform().Position() + kUp, EnemyAimPoint(*enemy),
                           kThrowDuration);
    // Without a web line the handle stays empty and the routine goes straight on to the pull.
    while (rope && rope->IsActive())
        co_await Platform::NextFrame();
    rope.reset();

    // 2. The enemy is yanked up to below the hero.
    _grabState = GrabState::MoveUp;
    Platform::TweenHandle jump;
    // The landing point is computed once, when the pull starts: with the hero at height 12 the
    // enemy is brought to height 9, even if the hero moves meanwhile.
    if (EnemySystem::Enemy* e = enemy.Get())
        jump = Platform::Tweens::Jump(e->GetTransform(),
                                      _transform->GetTransform().Position() - kUp * kBelowHero,
                                      kJumpPower, 1, kJumpDuration);
    while (jump && jump->IsActive())
        co_await Platform::NextFrame();
    jump.reset();

    // 3. The grab kill, then back to the idle state unless the hero died meanwhile.
    if (EnemySystem::Enemy* e = enemy.Get())
        e->KillGrab();
    if (player.IsAlive() && player.CurrentState() != &player.PlayerLoseState())
        OnEnemyDie();
}

void PlayerGrabEnemyState::OnUpdateState(float) {
    if (_grabState == GrabState::ShootWeb)
        return;
    WebLine* line = grabWebLine.Get();
    EnemySystem::Enemy* enemy = _enemyToGrab.Get();
    if (!line || !enemy)
        return;
    // Point 1 is the rope's far end; a line with fewer than two points has none to move.
    if (Platform::LineRenderer* renderer = line->LineRenderer();
        renderer && renderer->PositionCount() > 1)
        renderer->SetPosition(1, EnemyAimPoint(*enemy));
}

void PlayerGrabEnemyState::OnEnemyDie() {
    _player->PlayerIdleState().EnterState(*_player);
}

}  // namespace Corvane::Player::States
