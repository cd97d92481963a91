#pragma once

namespace Platform {
class TypeRegistry;
}

namespace Corvane::Core {

// Registers the component types of the level flow.
void RegisterGameTypes(Platform::TypeRegistry& registry);

}  // namespace Corvane::Core
