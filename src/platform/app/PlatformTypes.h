#pragma once
// The engine's own component types, registered by name for content, copies and dumps.

namespace Platform {

class TypeRegistry;

// Registers every engine component type once; a program calls it at start, before it
// reads content (registering twice fails the registry's check).
void RegisterPlatformTypes(TypeRegistry& registry);

}  // namespace Platform
