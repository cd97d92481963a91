#pragma once
// PlayerWebBrain: on the hero, chooses how an aimed enemy is taken down: pulled up with
// the web (Grab) when the hero stands on a walk path above it and within grabRadius
// horizontally, else leapt at (MoveToEnemy). The aim result and obstacles do not matter.

#include "game/contracts/AimResult.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Corvane::EnemySystem {
class Enemy;
}

namespace Corvane::Player {

class PlayerController;

class PlayerWebBrain : public Platform::Component {
public:
    enum class EnemyKillType { MoveToEnemy = 0, Grab = 1 };

    Platform::LayerMask enemyLayer = Platform::LayerMask::None();  // kept for content
    float grabRadius = 10.0f;
    Platform::Ref<PlayerController> playerController;  // filled from this object when empty

    EnemyKillType GetEnemyKillType(const Core::AimResult& aimResult,
                                   const EnemySystem::Enemy& enemy) const;

    void Awake() override;
    static void Describe(Platform::TypeBuilder<PlayerWebBrain>& t);
};

}  // namespace Corvane::Player
