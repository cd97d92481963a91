#pragma once
// EnemyManager: the registry of the enemies of the running level, one per level scene.
// Every enemy registers before its first frame and reports its death here; the registry
// hands each enemy the hero, announces the number left after each death and, when the
// last one is dead, tells the level manager, which starts the win.
//
// Lists hold enemies weakly (they belong to the level); nothing is ever removed from
// AllEnemies or DeadEnemies, so RemainingEnemiesCount = all - dead.

#include <vector>

#include "platform/event/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}
namespace Corvane::Core {
class IPlayer;
}

namespace Corvane::EnemySystem {

class Enemy;

class EnemyManager : public Platform::Component {
public:
    using EnemyList = std::vector<Platform::Ref<Enemy>>;

    // The registry of the scene: the last one created while it lives.
    static EnemyManager* Instance();

    Platform::Event<Enemy*> OnEnemyDie;
    Platform::Event<int> OnRemainingEnemyChanged;

    const EnemyList& AllEnemies() const { return _allEnemies; }
    const EnemyList& AllActiveEnemies() const { return _allActiveEnemies; }
    const EnemyList& DeadEnemies() const { return _deadEnemies; }
    int RemainingEnemiesCount() const {
        return static_cast<int>(_allEnemies.size()) - static_cast<int>(_deadEnemies.size());
    }

    // The hero, found among the scene's active objects on first use.
    Core::IPlayer* PlayerController();

    void RegisterEnemy(Enemy& enemy);
    void UnRegisterEnemy(Enemy& enemy);
    // A repeated report counts once.
    void OnEnemyKilled(Enemy& enemy);

    void Awake() override;
    void OnDestroy() override;
    static void Describe(Platform::TypeBuilder<EnemyManager>& t);

private:
    EnemyList _allEnemies;
    EnemyList _allActiveEnemies;
    EnemyList _deadEnemies;
    Platform::Ref<Core::IPlayer> _playerController;
};

}  // namespace Corvane::EnemySystem
