#pragma once
// The framework's component and asset types, registered by name for content, copies and
// dumps. A program that links the framework calls this once, after the engine's own
// types and before it loads anything.

namespace Platform {
class TypeRegistry;
}

namespace Tessel {

void RegisterTesselTypes(Platform::TypeRegistry& registry);

}  // namespace Tessel
