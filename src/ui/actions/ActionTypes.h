#pragma once
// The action buttons' types. They drive the game flow, so they register above it: call
// this after Tessel::RegisterTesselTypes.

namespace Platform {
class TypeRegistry;
}

namespace Tessel::UI {

void RegisterActionTypes(Platform::TypeRegistry& registry);

}  // namespace Tessel::UI
