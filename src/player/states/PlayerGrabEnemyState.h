#pragma once
// PlayerGrabEnemyState: the second way of taking an enemy down. Standing above it, the
// hero shoots a rope at the enemy's aim point (0.2 s), yanks it up in one jump to a point
// 3 units below the hero (0.5 s) and the enemy dies the grab way, which runs its death
// sequence like any kill. The enemy counts as not alive from the first moment. The motor
// is left on and keeps the velocity set before the grab while it turns the hero.
//
// Entered only through GrabEnemy: an aim press on an enemy leaps and strikes whatever the
// web brain answers. A hero that dies during the grab stays in the lose state.

#include <string_view>
#include <tuple>

#include "platform/mesh/RecordCodec.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"
#include "player/PlayerState.h"

namespace Corvane::EnemySystem {
class Enemy;
}

namespace Corvane::Player {
class WebLine;
}

namespace Corvane::Player::States {

enum class GrabState { ShootWeb = 0, MoveUp = 1, Reset = 2 };

class PlayerGrabEnemyState : public PlayerState {
public:
    static constexpr float kThrowDuration = 0.2f;
    static constexpr float kJumpDuration = 0.5f;
    static constexpr float kJumpPower = 1.5f;
    static constexpr float kBelowHero = 3.0f;
    static constexpr float kTurnDuration = 0.1f;

    Platform::Ref<WebLine> grabWebLine;

    std::string_view StateName() const override { return "PlayerGrabEnemyState"; }
    void GrabEnemy(EnemySystem::Enemy& enemy);
    void OnUpdateState(float dt) override;
    void OnEnemyDie();

    GrabState Phase() const { return _grabState; }
    EnemySystem::Enemy* EnemyToGrab() const { return _enemyToGrab.Get(); }

    static constexpr auto Members() {
        return std::tuple_cat(
            BaseMembers(),
            std::make_tuple(Platform::Member("grabWebLine", &PlayerGrabEnemyState::grabWebLine)));
    }

private:
    Platform::Routine IEGrabEnemy(Platform::Ref<EnemySystem::Enemy> enemy);
    glm::vec3 EnemyAimPoint(const EnemySystem::Enemy& enemy) const;

    Platform::Ref<EnemySystem::Enemy> _enemyToGrab;
    GrabState _grabState = GrabState::ShootWeb;
};

}  // namespace Corvane::Player::States

namespace Platform {
template <>
struct FieldCodec<Corvane::Player::States::PlayerGrabEnemyState>
    : RecordCodec<Corvane::Player::States::PlayerGrabEnemyState> {};
}  // namespace Platform
