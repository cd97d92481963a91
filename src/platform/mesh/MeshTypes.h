#pragma once

namespace Platform {

class TypeRegistry;

// Registers the mesh components (MeshFilter, MeshRenderer, SpriteRenderer) and the
// Material and Model assets.
void RegisterMeshTypes(TypeRegistry& registry);

}  // namespace Platform
