/*
 * Works on a mesh held as parallel arrays, in which entry i of each per-vertex array describes
 * vertex i. Append merges another mesh in and fills whatever that mesh lacks, so the arrays stay
 * aligned. BlendedVertices returns a morphed copy and leaves the mesh as it was.
 */
#include "platform/mesh/Mesh.h"

#include <algorithm>
#include <limits>

namespace Platform {

int Mesh::BlendShapeIndex(std::string_view name) const {
    // With duplicate names the first shape wins.
    for (std::size_t i = 0; i < blendShapes.size(); ++i) {
        if (blendShapes[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

glm::vec3 Mesh::BoundsMin() const {
    if (vertices.empty())
        return glm::vec3(0.0f);
    glm::vec3 m(std::numeric_limits<float>::max());
    for (auto& v : vertices)
        m = glm::min(m, v);
    return m;
}

glm::vec3 Mesh::BoundsMax() const {
    if (vertices.empty())
        return glm::vec3(0.0f);
    glm::vec3 m(std::numeric_limits<float>::lowest());
    for (auto& v : vertices)
        m = glm::max(m, v);
    return m;
}

void Mesh::Append(const Mesh& other, const glm::mat4& placement, const glm::vec4& color) {
    // Taken before any vertex is added: it is the offset for the new indices. `other` must not be
    // this mesh, since the loop would chase its own growing array.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse needs a placement without zero scale. Stretching x by 2 halves a normal's x,
    // which keeps it perpendicular to the surface.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    // A mirroring placement turns the triangles inside out unless their order flips too.
    const bool mirrored = glm::determinant(glm::mat3(placement)) < 0.0f;
    for (std::size_t i = 0; i < other.vertices.size(); ++i) {
        vertices.push_back(glm::vec3(placement * glm::vec4(other.vertices[i], 1.0f)));
        glm::vec3 n = i < other.normals.size() ? normalMatrix * other.normals[i] : glm::vec3(0);
        float length = glm::length(n);
        // A missing or zero normal stays zero rather than being divided by its length.
        normals.push_back(length > 0.0f ? n / length : n);
        uv.push_back(i < other.uv.size() ? other.uv[i] : glm::vec2(0));
        colors.push_back(i < other.colors.size() ? other.colors[i] * color : color);
    }
    // With base 8, triangle 0, 1, 2 becomes 8, 9, 10, or 8, 10, 9 when mirrored. An incomplete
    // last triple is dropped.
    for (std::size_t t = 0; t + 2 < other.indices.size(); t += 3) {
        indices.push_back(base + other.indices[t]);
        indices.push_back(base + other.indices[t + (mirrored ? 2 : 1)]);
        indices.push_back(base + other.indices[t + (mirrored ? 1 : 2)]);
    }
    // Shapes of either side are zero where the other side's vertices lie.
    for (auto& shape : blendShapes) {
        shape.deltaVertices.resize(vertices.size(), glm::vec3(0));
        shape.deltaNormals.resize(vertices.size(), glm::vec3(0));
    }
}

std::vector<glm::vec3> Mesh::BlendedVertices(std::span<const float> weights) const {
    std::vector<glm::vec3> out = vertices;
    const std::size_t count = std::min(weights.size(), blendShapes.size());
    for (std::size_t s = 0; s < count; ++s) {
        // A weight of 40 adds 0.4 of each delta; several shapes add up.
        const float w = std::clamp(weights[s], 0.0f, 100.0f) / 100.0f;
        if (w == 0.0f)
            continue;
        const auto& deltas = blendShapes[s].deltaVertices;
        const std::size_t n = std::min(out.size(), deltas.size());
        for (std::size_t i = 0; i < n; ++i)
            out[i] += deltas[i] * w;
    }
    return out;
}

}  // namespace Platform
