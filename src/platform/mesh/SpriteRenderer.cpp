#include "platform/mesh/SpriteRenderer.h"

#include "platform/data/ContentFiles.h"
#include "platform/data/FieldCodec.h"

namespace Platform {

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite, CheckTextureFile)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
}

std::array<glm::vec3, 4> SpriteRenderer::WorldCorners() const {
    // Seen from the front (from -Z), the object's +X is to the viewer's left: the
    // viewer's right is -X.
    glm::vec2 h = glm::vec2(size) * 0.5f;
    float right = flipX ? h.x : -h.x;
    float up = flipY ? -h.y : h.y;
    const Transform& t = GetTransform();
    return {t.TransformPoint({-right, -up, 0}), t.TransformPoint({right, -up, 0}),
            t.TransformPoint({right, up, 0}), t.TransformPoint({-right, up, 0})};
}

}  // namespace Platform
