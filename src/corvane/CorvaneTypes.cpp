#include "corvane/CorvaneTypes.h"

#include "enemies/EnemyTypes.h"
#include "game/GameTypes.h"
#include "game/ui/GameUiTypes.h"
#include "platform/scene/TypeRegistry.h"
#include "player/PlayerTypes.h"
#include "player/web/WebTypes.h"
#include "ui/actions/ActionTypes.h"
#include "world/WorldTypes.h"

namespace Corvane {

// Each game folder registers its own types from one function of its own; this is the
// one place that calls them all, in rank order.
void RegisterCorvaneTypes(Platform::TypeRegistry& registry) {
    Core::RegisterGameTypes(registry);
    EnemySystem::RegisterEnemyTypes(registry);
    World::RegisterWorldTypes(registry);
    Player::RegisterWebTypes(registry);
    Player::RegisterPlayerTypes(registry);
    UI::RegisterGameUiTypes(registry);
}

void RegisterAllTypes(Platform::TypeRegistry& registry) {
    Tessel::RegisterFrameworkTypes(registry);
    RegisterCorvaneTypes(registry);
}

}  // namespace Corvane
