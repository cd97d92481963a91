/*
 * Builds a JSON snapshot of the enemies from their current state. The list comes from walking the
 * loaded scenes and the count from the registry, so the two are gathered independently and need
 * not agree, for example when a registered enemy is inactive.
 */
#include "enemies/EnemyDump.h"

#include <cmath>
#include <vector>

#include "enemies/Enemy.h"
#include "enemies/EnemyAttacker.h"
#include "enemies/EnemyManager.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace Corvane::EnemySystem {

namespace {

// Rounds to five decimals in double, so a float 0.35, which widens to 0.34999999..., is written as
// 0.35. The zero test also turns negative zero into plain zero.
double Tidy(float v) {
    double r = std::round(static_cast<double>(v) * 1e5) / 1e5;
    return r == 0.0 ? 0.0 : r;
}

nlohmann::json EnemyEntry(const Enemy& enemy) {
    nlohmann::json e = {{"path", enemy.GetGameObject().Path()},
                        {"alive", enemy.IsAlive()},
                        {"watched", enemy.IsAlive() && enemy.CanAnyEnemySeeMe()},
                        {"seesPlayer", enemy.SeesPlayer()},
                        {"detectTimer", Tidy(enemy.DetectTimer())}};
    if (const auto* attacker = enemy.GetGameObject().GetComponentInChildren<EnemyAttacker>(true))
        e["chargeTimer"] = Tidy(attacker->ShootTimer());
    return e;
}

}  // namespace

nlohmann::json EnemiesDump() {
    // Made an array explicitly so that a run without an engine or enemies gives an empty list
    // rather than null.
    nlohmann::json list = nlohmann::json::array();
    if (Platform::Engine::Exists()) {
        for (const auto& scene : Platform::Engine::Scenes().LoadedScenes()) {
            // The level's enemies; those of dormant templates (inactive) are left out.
            std::vector<Enemy*> found;
            for (const auto& root : scene->Roots())
                root->GetComponentsInChildren(found);
            for (const Enemy* enemy : found)
                list.push_back(EnemyEntry(*enemy));
        }
    }
    const EnemyManager* registry = EnemyManager::Instance();
    // Null tells a missing registry apart from 0, which means that no registered enemy is left.
    return {{"left", registry ? nlohmann::json(registry->RemainingEnemiesCount())
                              : nlohmann::json(nullptr)},
            {"list", std::move(list)}};
}

}  // namespace Corvane::EnemySystem
