#pragma once

namespace Platform {
class TypeRegistry;
}

namespace Corvane::Player {

// Registers the hero's component and behaviour types.
void RegisterPlayerTypes(Platform::TypeRegistry& registry);

}  // namespace Corvane::Player
