#pragma once
// The mesh subsystem: geometry as plain data (Mesh), the procedural primitives the game's
// low-poly look is made of, models composed of them (Model), and the components that put
// them in a scene (MeshFilter, MeshRenderer with its Material, SpriteRenderer). Nothing
// here draws: it all works headless, gameplay changes the data, and the renderer reads it.
//
// Conventions: +Y up; triangles are counter-clockwise seen from outside (the cross
// product of their first two edges points out of the solid), so a renderer that flips
// into a right-handed view must cull accordingly. Sizes are world units.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace Platform {

// Offsets of every vertex and normal at weight 100; weights blend linearly.
struct BlendShape {
    std::string name;
    std::vector<glm::vec3> deltaVertices;
    std::vector<glm::vec3> deltaNormals;
};

class Mesh {
public:
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;       // one per vertex
    std::vector<std::uint32_t> indices;  // three per triangle
    std::vector<BlendShape> blendShapes;

    std::size_t VertexCount() const { return vertices.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
    // -1 when the mesh has no shape of that name.
    int BlendShapeIndex(std::string_view name) const;

    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;

    // Adds `other` placed by `placement` (normals follow its inverse transpose); the
    // appended vertices take `color`.
    void Append(const Mesh& other, const glm::mat4& placement, const glm::vec4& color);

    // Vertex positions with the blend shapes applied at `weights` (0..100, one per shape;
    // missing weights count as 0).
    std::vector<glm::vec3> BlendedVertices(std::span<const float> weights) const;
};

}  // namespace Platform
