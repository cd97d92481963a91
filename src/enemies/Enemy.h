#pragma once
// enemies: the enemies of a level. This folder owns the enemy (watchers, detection,
// death), its sight test (EnemyVision), the registry that decides the win
// (EnemyManager), the shooters (EnemyAttacker, EnemyWeapon, EnemyProjectile) and the
// overhead indicator (EnemyCanvas).
//
// Enemy: the component at the root of every enemy. An aim target (priority 20). While
// alive, every frame it
//   1. looks for a fellow enemy within enemySearchRadius that can see it, and colours
//      its outline redColor while one does, greenColor while none does (only on a
//      change: the outline keeps its scene colour until the flag first turns false);
//   2. times its sight of the idle hero; detectDuration seconds of unbroken sight (game
//      time, the hero's slow motion does not apply) detect the hero once and lose the
//      level. Detection only runs while the game is InGame, so an enemy that sees the
//      spawn does not spend its detection before the first touch.
// Every kill (strike, grab, blast, falling object) runs one death sequence, at most once
// per enemy: the registry is told, the visuals change, the weapon and indicator are told
// (OnDie on the subtree) and the reward is paid once.

#include <string>

#include <glm/glm.hpp>

#include "game/contracts/IAimTarget.h"
#include "platform/event/Event.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
class Animator;
class Collider;
class FeedbackPlayer;
class Material;
class MeshRenderer;
class Outline;
class VisionCone;
}  // namespace Platform
namespace Tessel::Gameplay {
class Health;
}
namespace Tessel::Modules::WalletSystem {
class Wallet;
}
namespace Corvane::Core {
class IPlayer;
}

namespace Corvane::EnemySystem {

class EnemyManager;
class EnemyVision;

class Enemy : public Platform::Component, public Core::IAimTarget {
public:
    static constexpr int kPriority = 20;
    // Most colliders one watcher search looks at; the nearest come first.
    static constexpr int kMaxWatcherColliders = 32;

    Platform::LayerMask enemyLayer = Platform::LayerMask::None();
    float enemySearchRadius = 5.0f;  // units
    float detectDuration = 1.0f;     // seconds of game time
    std::string aimSprite;
    glm::vec4 aimColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 redColor{1.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 greenColor{0.0f, 1.0f, 0.0f, 1.0f};
    Platform::Ref<Platform::Collider> col;            // the main collider, off at death
    Platform::Ref<Platform::GameObject> body;         // its collider goes off at a grab kill
    Platform::Ref<Platform::GameObject> aimPoint;     // aimed at, leapt at, roped to
    Platform::Ref<Tessel::Gameplay::Health> health;   // unset: this object's
    Platform::Ref<Platform::Animator> animator;       // unset: the first beneath
    Platform::Ref<EnemyVision> enemyVision;           // unset: this object's
    Platform::Ref<Platform::Outline> outline;         // shows the watched state
    Platform::Ref<Platform::VisionCone> visionCone;   // drawn sight; the vision holds its own
    Platform::Ref<Platform::MeshRenderer> enemySkin;  // the visible mesh
    Platform::Material* deadMaterial = nullptr;
    Tessel::Modules::WalletSystem::Wallet* wallet = nullptr;
    int reward = 10;
    Platform::Ref<Platform::FeedbackPlayer> dieFeedbacks;

    Platform::Event<const std::string&> OnEnemyAction;
    Platform::Event<> OnDie;

    // ---- state read by others ------------------------------------------------------------
    Core::IPlayer* PlayerController() const { return _playerController.Get(); }
    bool IsAlive() const { return _isAlive; }
    bool CanAnyEnemySeeMe() const { return _canAnyEnemySeeMe; }
    bool HasDetectedPlayer() const { return _hasDetectedPlayer; }
    float DetectTimer() const { return _detectTimer; }
    bool SeesPlayer() const { return _seesPlayer; }
    // The death sequence has run.
    bool HasDied() const { return _hasDied; }
    EnemyVision* GetEnemyVision() const { return enemyVision.Get(); }

    // ---- aim target ----------------------------------------------------------------------
    int Priority() const override { return kPriority; }
    const std::string& AimSprite() const override { return aimSprite; }
    glm::vec4 AimColor() const override { return aimColor; }
    bool IsMainTarget() const override { return _isMainTarget; }
    void SetAsMainTarget(bool value) override { _isMainTarget = value; }
    glm::vec3 GetInteractPoint(const glm::vec3& point) override;
    glm::vec3 GetInteractPoint() const;

    // ---- entries -------------------------------------------------------------------------
    // From the registry at registration: the enemy learns the hero, and a shooter points
    // its aim at the hero's aim point.
    void Setup(EnemyManager& enemyManager, Core::IPlayer* playerController);
    // The strike: turn to the hero and die.
    void Kill();
    // The start of a grab: no longer alive, nothing else yet.
    void PrepareToDie();
    // The end of a grab: the body's collider goes off and the death sequence runs, so a
    // grab kill counts, pays and can win the level like any other.
    void KillGrab();
    // A bomb's blast and a falling object (either a component of that object).
    void DieExplosion(Platform::Component* bomb);
    void DieFallObject(Platform::Component* fallObject);

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Describe(Platform::TypeBuilder<Enemy>& t);

    // The watcher search of one frame: whether a living fellow enemy within
    // enemySearchRadius can see this one. One sphere overlap, then the cone and range
    // of each fellow found before any ray; stops at the first watcher.
    bool SearchWatchers();

private:
    void SetCanAnyEnemySeeMe(bool watched);
    void DetectPlayer();
    void OnEnemyDie();

    Platform::Ref<Core::IPlayer> _playerController;
    bool _isMainTarget = false;
    bool _isAlive = true;
    bool _canAnyEnemySeeMe = true;
    bool _hasDetectedPlayer = false;
    float _detectTimer = 0.0f;
    bool _seesPlayer = false;
    bool _hasDied = false;
};

}  // namespace Corvane::EnemySystem
