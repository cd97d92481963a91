#pragma once

namespace Platform {
class TypeRegistry;
}

namespace Corvane::World {

// Registers the component types of the world folder.
void RegisterWorldTypes(Platform::TypeRegistry& registry);

}  // namespace Corvane::World
