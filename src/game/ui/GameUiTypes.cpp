#include "game/ui/GameUiTypes.h"

#include "game/ui/GameStateUI.h"
#include "platform/scene/TypeRegistry.h"

namespace Corvane::UI {

void RegisterGameUiTypes(Platform::TypeRegistry& registry) {
    registry.Register<GameStateUI>("GameStateUI");
}

}  // namespace Corvane::UI
