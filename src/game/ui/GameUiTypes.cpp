/*
 * Registers the in-game screens' three component classes with the type registry, each under a
 * string equal to its class name.
 */
#include "game/ui/GameUiTypes.h"

#include "game/ui/GameStateUI.h"
#include "game/ui/GameUI.h"
#include "game/ui/RemainingEnemiesWidget.h"
#include "platform/scene/TypeRegistry.h"

namespace Corvane::UI {

void RegisterGameUiTypes(Platform::TypeRegistry& registry) {
    registry.Register<GameStateUI>("GameStateUI");
    registry.Register<RemainingEnemiesWidget>("RemainingEnemiesWidget");
    registry.Register<GameUI>("GameUI");
}

}  // namespace Corvane::UI
