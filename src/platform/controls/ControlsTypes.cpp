/*
 * Ties the on-screen control components to the type names by which a registry knows them.
 */
#include "platform/controls/ControlsTypes.h"

#include "platform/controls/Joystick.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {

void RegisterControlsTypes(TypeRegistry& registry) {
    registry.Register<AimButton>("AimButton");
    registry.Register<Joystick>("Joystick");
}

}  // namespace Platform
