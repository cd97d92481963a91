#pragma once

namespace Platform {

class TypeRegistry;

// Registers ObjectPool.
void RegisterPoolTypes(TypeRegistry& registry);

}  // namespace Platform
