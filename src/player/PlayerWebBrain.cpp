/*
 * Picks the way to take an enemy down from the hero's walk path and the two positions;
 * GetEnemyKillType changes nothing, so asking it has no side effects.
 */
#include "player/PlayerWebBrain.h"

#include <glm/geometric.hpp>

#include "enemies/Enemy.h"
#include "platform/data/FieldCodec.h"
#include "platform/physics/PhysicsFields.h"
#include "platform/scene/TypeBuilder.h"
#include "player/PlayerController.h"

namespace Corvane::Player {

void PlayerWebBrain::Awake() {
    if (!playerController)
        playerController.Reset(GetComponent<PlayerController>());
}

PlayerWebBrain::EnemyKillType PlayerWebBrain::GetEnemyKillType(
    const Core::AimResult&, const EnemySystem::Enemy& enemy) const {
    const PlayerController* player = playerController.Get();
    if (!player || !player->CurrentWalkPath())
        return EnemyKillType::MoveToEnemy;
    const glm::vec3 b = GetTransform().Position();
    const glm::vec3 n = enemy.GetTransform().Position();
    // An enemy at exactly the hero's height does not count as below and is leapt at.
    if (!(n.y < b.y))
        return EnemyKillType::MoveToEnemy;
    // Height is left out: with grabRadius 10, an enemy 6 away in x and 8 in z is at exactly 10 and
    // is still grabbed, however deep it is.
    const float horizontal = glm::length(glm::vec2(n.x - b.x, n.z - b.z));
    return horizontal <= grabRadius ? EnemyKillType::Grab : EnemyKillType::MoveToEnemy;
}

void PlayerWebBrain::Describe(Platform::TypeBuilder<PlayerWebBrain>& t) {
    t.Field("enemyLayer", &PlayerWebBrain::enemyLayer)
        .Field("grabRadius", &PlayerWebBrain::grabRadius)
        .Field("playerController", &PlayerWebBrain::playerController);
}

}  // namespace Corvane::Player
