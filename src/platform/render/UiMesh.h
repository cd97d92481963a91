#pragma once
// The interface of one frame as triangles: what UiBatcher builds and UiRenderer uploads
// and draws. Screen-space vertices are drawable pixels (origin bottom-left); world-space
// ones are world units, drawn through the camera.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace Platform {

struct UiVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    float glyph = 0.0f;  // 1: uv is in the font atlas and its coverage is the alpha
};

// A run of triangles that one draw call covers: same space, same sprite page.
struct UiDraw {
    bool world = false;
    int page = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDraw> draws;

    void Clear() {
        vertices.clear();
        indices.clear();
        draws.clear();
    }
};

}  // namespace Platform
