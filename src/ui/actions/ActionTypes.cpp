#include "ui/actions/ActionTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "ui/actions/ActionButton.h"

namespace Tessel::UI {

void RegisterActionTypes(Platform::TypeRegistry& registry) {
    registry.Register<ActionButton>("ActionButton");
}

}  // namespace Tessel::UI
