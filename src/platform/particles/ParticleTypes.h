#pragma once
// The particle folder's types, registered by Platform::RegisterPlatformTypes.

namespace Platform {

class TypeRegistry;

void RegisterParticleTypes(TypeRegistry& registry);

}  // namespace Platform
