#pragma once
// The in-game screens' component types.

namespace Platform {
class TypeRegistry;
}

namespace Corvane::UI {

void RegisterGameUiTypes(Platform::TypeRegistry& registry);

}  // namespace Corvane::UI
