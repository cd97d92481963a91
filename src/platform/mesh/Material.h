#pragma once
// A material: what a renderer draws a mesh with. Materials in content are data assets,
// shared by name: a change to one reaches every renderer that uses it (a palette change
// recolours the level at once). A renderer that wants its own makes an instance
// (MeshRenderer::GetMaterial), a copy only it uses.

#include <string>

#include <glm/glm.hpp>

#include "platform/data/DataAsset.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {

class Material : public DataAsset {
public:
    static void Describe(TypeBuilder<Material>& t);

    glm::vec4 color{1.0f};
    std::string texture;  // a texture of the content by name; empty: plain colour
    glm::vec2 textureOffset{0.0f};
    glm::vec2 textureScale{1.0f};  // tiling

    // A texture named without its file in the content is an error at "texture".
    void OnLoaded(ReadContext& ctx) override;

    // The same values (an instance starts as a copy of the shared material).
    void CopyValuesFrom(const Material& other) {
        color = other.color;
        texture = other.texture;
        textureOffset = other.textureOffset;
        textureScale = other.textureScale;
    }
};

}  // namespace Platform
