#include "corvane/CorvaneTypes.h"

#include "game/ui/GameUiTypes.h"
#include "platform/scene/TypeRegistry.h"

namespace Corvane {

// Each game folder registers its own types from one function of its own; this is the
// one place that calls them all, in rank order.
void RegisterCorvaneTypes(Platform::TypeRegistry& registry) {
    (void)registry;
    UI::RegisterGameUiTypes(registry);
}

}  // namespace Corvane
