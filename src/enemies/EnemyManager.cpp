/*
 * Keeps the enemy lists from which the win is decided. RegisterEnemy adds to the full and active
 * lists and sets the enemy up; OnEnemyKilled moves it from active to dead, informs listeners and
 * compares the dead with the full list. Enemies therefore have to register before the deaths of
 * the others complete the count.
 */
#include "enemies/EnemyManager.h"

#include <algorithm>

#include "enemies/Enemy.h"
#include "game/LevelManager.h"
#include "game/contracts/IPlayer.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/InstanceSlot.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::EnemySystem {

namespace {

bool Contains(const EnemyManager::EnemyList& list, const Enemy& enemy) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Platform::Ref<Enemy>& e) { return e.Address() == &enemy; });
}

}  // namespace

void EnemyManager::Describe(Platform::TypeBuilder<EnemyManager>&) {}

EnemyManager* EnemyManager::Instance() {
    return Platform::InstanceSlot<EnemyManager>::Get();
}

void EnemyManager::Awake() {
    Platform::InstanceSlot<EnemyManager>::Set(this);
}

void EnemyManager::OnDestroy() {
    Platform::InstanceSlot<EnemyManager>::Clear(this);
}

Core::IPlayer* EnemyManager::PlayerController() {
    // The search repeats on each call until a hero is found, and again if the stored ref becomes
    // empty.
    if (!_playerController) {
        if (Platform::Scene* scene = GetGameObject().GetScene())
            _playerController.Reset(scene->FindFirst<Core::IPlayer>());
    }
    return _playerController.Get();
}

void EnemyManager::RegisterEnemy(Enemy& enemy) {
    // A second registration would inflate the total and run Setup again.
    if (Contains(_allEnemies, enemy))
        return;
    _allEnemies.emplace_back(&enemy);
    _allActiveEnemies.emplace_back(&enemy);
    enemy.Setup(*this, PlayerController());
}

// Leaves the full list alone, so an enemy unregistered without a death still counts as remaining.
void EnemyManager::UnRegisterEnemy(Enemy& enemy) {
    std::erase_if(_allActiveEnemies,
                  [&](const Platform::Ref<Enemy>& e) { return e.Address() == &enemy; });
}

void EnemyManager::OnEnemyKilled(Enemy& enemy) {
    if (Contains(_deadEnemies, enemy))
        return;
    _deadEnemies.emplace_back(&enemy);
    UnRegisterEnemy(enemy);
    // The lists are updated before the events, so listeners read the new state. With three
    // enemies, the third death announces 0 and then 3 >= 3 reports the win.
    OnEnemyDie.Invoke(&enemy);
    OnRemainingEnemyChanged.Invoke(RemainingEnemiesCount());
    if (_deadEnemies.size() >= _allEnemies.size()) {
        if (Core::LevelManager* level = Core::LevelManager::Instance())
            level->OnAllEnemiesDead();
        else
            Platform::Log::Warning(
                "EnemyManager: every enemy is dead but no LevelManager is "
                "there to win the level");
    }
}

}  // namespace Corvane::EnemySystem
