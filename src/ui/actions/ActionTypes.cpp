/*
 * Fills a type registry in layers, the engine's types first, then the framework's, and the button
 * that drives the game flow last.
 */
#include "ui/actions/ActionTypes.h"

#include "core/TesselTypes.h"
#include "platform/app/PlatformTypes.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/actions/ActionButton.h"

namespace Tessel::UI {

void RegisterActionTypes(Platform::TypeRegistry& registry) {
    registry.Register<ActionButton>("ActionButton");
}

}  // namespace Tessel::UI

namespace Tessel {

void RegisterFrameworkTypes(Platform::TypeRegistry& registry) {
    Platform::RegisterPlatformTypes(registry);
    RegisterTesselTypes(registry);
    UI::RegisterActionTypes(registry);
}

}  // namespace Tessel
