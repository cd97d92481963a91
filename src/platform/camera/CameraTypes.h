#pragma once

namespace Platform {

class TypeRegistry;

// Registers Camera and VirtualCamera.
void RegisterCameraTypes(TypeRegistry& registry);

}  // namespace Platform
