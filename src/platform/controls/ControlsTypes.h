#pragma once

namespace Platform {

class TypeRegistry;

// Registers Joystick and AimButton.
void RegisterControlsTypes(TypeRegistry& registry);

}  // namespace Platform
