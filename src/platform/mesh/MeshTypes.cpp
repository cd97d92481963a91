/*
 * Ties each mesh component and asset type to the string it is registered under; changing a string
 * here means changing the content and lookups that use it.
 */
#include "platform/mesh/MeshTypes.h"

#include "platform/data/FieldCodec.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/mesh/Model.h"
#include "platform/mesh/SpriteRenderer.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {

void RegisterMeshTypes(TypeRegistry& registry) {
    registry.Register<Material>("Material");
    registry.Register<MeshFilter>("MeshFilter");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Model>("Model");
    registry.Register<SpriteRenderer>("SpriteRenderer");
}

}  // namespace Platform
