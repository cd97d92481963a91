#include "platform/mesh/Material.h"

#include "platform/data/FieldCodec.h"

namespace Platform {

void Material::Describe(TypeBuilder<Material>& t) {
    t.Field("color", &Material::color)
        .Field("texture", &Material::texture)
        .Field("textureOffset", &Material::textureOffset)
        .Field("textureScale", &Material::textureScale);
}

}  // namespace Platform
