/*
 * Registers the enemy counter widget with the type registry under its class name.
 */
#include "game/ui/UiTypes.h"

#include "game/ui/RemainingEnemiesWidget.h"
#include "platform/data/TypeRegistry.h"

namespace Corvane::UI {

void RegisterUiTypes(Platform::TypeRegistry& registry) {
    registry.Register<RemainingEnemiesWidget>("RemainingEnemiesWidget");
}

}  // namespace Corvane::UI
