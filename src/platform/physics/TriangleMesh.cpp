/*
 * Builds the procedural meshes as plain vertex and index lists. MakeProceduralMesh picks a builder
 * by kind and wraps its result in a shared, constant mesh. The builders append faces one after
 * another, mostly through Quad, and take the current vertex count as the base for new indices, so
 * vertices must be added in the order the indices assume.
 */
#include "platform/physics/TriangleMesh.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace Platform {

namespace {

// Corners must run counter-clockwise seen from outside. They are split along the a–c diagonal:
// with 4 vertices already present, the indices are 4, 5, 6 and 4, 6, 7.
void Quad(TriangleMesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
          const glm::vec3& d) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

TriangleMesh Plane() {
    TriangleMesh m;
    constexpr int kCells = 10;
    constexpr float kSize = 10.0f;
    // Ten cells need eleven vertices a side, hence the inclusive bounds: 121 vertices in all.
    for (int z = 0; z <= kCells; ++z) {
        for (int x = 0; x <= kCells; ++x)
            m.vertices.push_back({kSize * (static_cast<float>(x) / kCells - 0.5f), 0.0f,
                                  kSize * (static_cast<float>(z) / kCells - 0.5f)});
    }
    for (int z = 0; z < kCells; ++z) {
        for (int x = 0; x < kCells; ++x) {
            // Rows are 11 vertices long, so cell x = 2, z = 1 starts at vertex 13 and the vertex
            // behind it in the next row is 24.
            const auto i = static_cast<std::uint32_t>(z * (kCells + 1) + x);
            const auto row = static_cast<std::uint32_t>(kCells + 1);
            // Counter-clockwise seen from +Y.
            m.indices.insert(m.indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    }
    return m;
}

TriangleMesh Box() {
    TriangleMesh m;
    const float h = 0.5f;
    Quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // +Z
    Quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // -Z
    Quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});      // +X
    Quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // -X
    Quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});      // +Y
    Quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // -Y
    return m;
}

TriangleMesh Cylinder() {
    TriangleMesh m;
    constexpr int kSides = 24;
    const float r = 0.5f, h = 1.0f;
    auto at = [&](int i, float y) {
        // The modulo brings side 24 back to angle 0, so the last side ends on exactly the same
        // points as the first begins.
        const float a = glm::two_pi<float>() * static_cast<float>(i % kSides) / kSides;
        // The negated sine makes rising i run counter-clockwise seen from +Y, which turns the side
        // quads outwards.
        return glm::vec3(r * std::cos(a), y, -r * std::sin(a));
    };
    for (int i = 0; i < kSides; ++i)
        Quad(m, at(i, -h), at(i + 1, -h), at(i + 1, h), at(i, h));
    const auto top = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({0.0f, h, 0.0f});
    m.vertices.push_back({0.0f, -h, 0.0f});
    for (int i = 0; i < kSides; ++i) {
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.insert(m.vertices.end(), {at(i, h), at(i + 1, h), at(i, -h), at(i + 1, -h)});
        // The bottom triangle takes its rim points in reverse order so that it faces down.
        m.indices.insert(m.indices.end(), {top, base, base + 1, top + 1, base + 3, base + 2});
    }
    return m;
}

TriangleMesh Ramp() {
    TriangleMesh m;
    const float h = 0.5f;
    // Base y = -h; the slope rises from (z = -h, y = -h) to (z = +h, y = +h).
    Quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // bottom (faces -Y)
    Quad(m, {-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h});    // slope
    Quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // back wall (+Z)
    const auto s = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(),
                      {{h, -h, -h}, {h, -h, h}, {h, h, h}, {-h, -h, -h}, {-h, h, h}, {-h, -h, h}});
    // The two triangular ends, +X then -X, wound in opposite senses so that both face outwards.
    m.indices.insert(m.indices.end(), {s, s + 2, s + 1, s + 3, s + 5, s + 4});
    return m;
}

}  // namespace

// Builds a new mesh on each call; None gives null.
std::shared_ptr<const TriangleMesh> MakeProceduralMesh(ProceduralMesh kind) {
    switch (kind) {
        case ProceduralMesh::Plane:
            return std::make_shared<const TriangleMesh>(Plane());
        case ProceduralMesh::Box:
            return std::make_shared<const TriangleMesh>(Box());
        case ProceduralMesh::Cylinder:
            return std::make_shared<const TriangleMesh>(Cylinder());
        case ProceduralMesh::Ramp:
            return std::make_shared<const TriangleMesh>(Ramp());
        case ProceduralMesh::None:
            break;
    }
    return nullptr;
}

}  // namespace Platform
