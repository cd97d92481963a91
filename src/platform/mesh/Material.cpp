/*
 * Binds the material's fields to their content names and, once loaded, checks that a named texture
 * has a .png in the content folder. Problems are reported through the ReadContext at "texture",
 * and the field keeps its value.
 */
#include "platform/mesh/Material.h"

#include "platform/data/ContentName.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/ReadContext.h"

#include <filesystem>

namespace Platform {

void Material::Describe(TypeBuilder<Material>& t) {
    t.Field("color", &Material::color)
        .Field("texture", &Material::texture)
        .Field("textureOffset", &Material::textureOffset)
        .Field("textureScale", &Material::textureScale);
}

void Material::OnLoaded(ReadContext& ctx) {
    if (texture.empty())
        return;
    // Must come before the lookup below, which joins the name to a path.
    if (!ValidContentName(texture)) {
        ScopedPath at(ctx, "texture");
        ctx.Error("\"" + texture +
                  "\" is not a texture name (a relative name such as \"Web\" or \"Level/Floor\", "
                  "without \".\" or \"..\" parts)");
        return;
    }
    if (ctx.contentDir.empty())
        return;
    // Where the renderer looks, in its order.
    std::error_code ec;
    for (const char* folder : {"sprites", "textures"}) {
        // "Level/Floor" is tried as sprites/Level/Floor.png, then under textures. With ec, a
        // failed lookup counts as absent instead of throwing.
        if (std::filesystem::is_regular_file(ctx.contentDir / folder / (texture + ".png"), ec))
            return;
    }
    ScopedPath at(ctx, "texture");
    ctx.Error("no texture \"" + texture + "\": neither sprites/" + texture + ".png nor textures/" +
              texture + ".png is in " + ctx.contentDir.string());
}

}  // namespace Platform
