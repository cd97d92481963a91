#pragma once
// The in-game screens' types.

namespace Platform {
class TypeRegistry;
}

namespace Corvane::UI {

void RegisterUiTypes(Platform::TypeRegistry& registry);

}  // namespace Corvane::UI
