#pragma once

namespace Platform {
class TypeRegistry;
}

namespace Corvane::Player {

// Registers the web visuals (WebLine, WebProjectile).
void RegisterWebTypes(Platform::TypeRegistry& registry);

}  // namespace Corvane::Player
