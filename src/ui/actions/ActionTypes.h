#pragma once
// The action buttons' types. They drive the game flow, so they register above it: call
// this after Tessel::RegisterTesselTypes.

namespace Platform {
class TypeRegistry;
}

namespace Tessel::UI {

void RegisterActionTypes(Platform::TypeRegistry& registry);

}  // namespace Tessel::UI

namespace Tessel {

// Every type of the engine and of the framework, for whoever links the framework whole:
// Platform::RegisterPlatformTypes, Tessel::RegisterTesselTypes, then the action buttons'.
void RegisterFrameworkTypes(Platform::TypeRegistry& registry);

}  // namespace Tessel
