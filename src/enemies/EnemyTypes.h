#pragma once

namespace Platform {
class TypeRegistry;
}

namespace Corvane::EnemySystem {

// Registers every component type of the enemies folder.
void RegisterEnemyTypes(Platform::TypeRegistry& registry);

}  // namespace Corvane::EnemySystem
