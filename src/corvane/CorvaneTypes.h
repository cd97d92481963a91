#pragma once

namespace Platform {
class TypeRegistry;
}

namespace Corvane {

// Registers the component and asset types of the game's folders (enemies, world, player,
// the level flow and the in-game screens). Called once, after the engine's and the
// framework's registrations, before anything is loaded.
void RegisterCorvaneTypes(Platform::TypeRegistry& registry);

// Every type of every layer: the engine's and the framework's
// (Tessel::RegisterFrameworkTypes), then the game's. What the executable, the game's
// tests, benchmarks and fuzz targets call once before anything is loaded.
void RegisterAllTypes(Platform::TypeRegistry& registry);

}  // namespace Corvane
