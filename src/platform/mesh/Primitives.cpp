/*
 * Generates the vertices, normals, texture coordinates and triangles of simple solids. The shape
 * functions feed vertices to a Builder, then name the corners of each face by the indices it gave
 * back, and finally take the mesh out of it. Round shapes describe a half outline in the XY plane,
 * which is turned around the Y axis, with flat discs added where an end needs closing. Counts that
 * are too low to make a solid are raised to a minimum and not refused.
 */
#include "platform/mesh/Primitives.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

constexpr float kPi = 3.14159265358979f;

class Builder {
public:
    // Pushes to all four arrays at once so they stay parallel, and returns the index that
    // Triangle() and Quad() expect. Every vertex starts out white.
    std::uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 t) {
        _mesh.vertices.push_back(p);
        _mesh.normals.push_back(n);
        _mesh.uv.push_back(t);
        _mesh.colors.push_back(glm::vec4(1.0f));
        return static_cast<std::uint32_t>(_mesh.vertices.size() - 1);
    }
    // Orders the corners so the face turns towards its vertices' normals: generators
    // then only say which corners make a face, and no face ends up inside out.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = _mesh.vertices;
        glm::vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        // The cross product is twice the triangle's area, so this drops areas below about 5e-8.
        // The limit is absolute: very small meshes would lose real faces to it.
        if (glm::dot(face, face) < 1e-14f)
            return;  // no area (the seam of a pole)
        glm::vec3 outward = _mesh.normals[a] + _mesh.normals[b] + _mesh.normals[c];
        // The normals must be set before the face is made, since their sum decides the winding. A
        // negative dot means the face looks inward, and swapping two corners turns it round.
        if (glm::dot(face, outward) < 0.0f)
            std::swap(b, c);
        _mesh.indices.insert(_mesh.indices.end(), {a, b, c});
    }
    // Corners go around the edge in either direction; the quad is split along a-c. Each half is
    // tested for area by itself, so a quad with two corners in one place still gives one triangle.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Moves the mesh out, so it is the last call on a builder.
    Mesh Take() { return std::move(_mesh); }

private:
    Mesh _mesh;
};

// A grid of rows of (segments + 1) vertices around the Y axis; the last column repeats
// the first with u = 1, so the texture wraps without a jump.
void RevolvedRows(Builder& b, std::span<const glm::vec3> profile,
                  std::span<const glm::vec3> normals, int segments) {
    const int columns = segments + 1;
    std::vector<std::uint32_t> first;
    for (std::size_t row = 0; row < profile.size(); ++row) {
        for (int s = 0; s <= segments; ++s) {
            float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(phi), sn = std::sin(phi);
            glm::vec3 p(profile[row].x * c, profile[row].y, profile[row].x * sn);
            glm::vec3 n(normals[row].x * c, normals[row].y, normals[row].x * sn);
            // v falls from 1 on the first row to 0 on the last by row number, not by distance
            // along the outline.
            float v = profile.size() > 1
                          ? 1.0f - static_cast<float>(row) / static_cast<float>(profile.size() - 1)
                          : 0.0f;
            std::uint32_t index =
                b.Vertex(p, n, {static_cast<float>(s) / static_cast<float>(segments), v});
            if (row == 0 && s == 0)
                first.push_back(index);
        }
    }
    // The grid starts wherever the builder's vertices had got to, so it can follow other geometry.
    const std::uint32_t base = first.empty() ? 0 : first[0];
    for (std::size_t row = 0; row + 1 < profile.size(); ++row) {
        for (int s = 0; s < segments; ++s) {
            auto at = [&](std::size_t r, int col) {
                // Rows are stored one after another: with 24 segments there are 25 columns, and
                // row 2, column 3 is base + 53.
                return base + static_cast<std::uint32_t>(r * columns + col);
            };
            b.Quad(at(row, s), at(row + 1, s), at(row + 1, s + 1), at(row, s + 1));
        }
    }
}

// The disc has vertices of its own even where its rim meets a side, because the rim needs the flat
// normal (0, ny, 0) here and the side's normal there. Sharing them would smooth away the hard
// edge. `ny` is 1 or -1 and also settles which way the triangles wind.
void Disc(Builder& b, float radius, float y, float ny, int segments) {
    std::uint32_t centre = b.Vertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    std::vector<std::uint32_t> ring;
    for (int s = 0; s <= segments; ++s) {
        float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        float c = std::cos(phi), sn = std::sin(phi);
        ring.push_back(b.Vertex({radius * c, y, radius * sn}, {0, ny, 0},
                                {0.5f + 0.5f * c, 0.5f + 0.5f * sn}));
    }
    for (int s = 0; s < segments; ++s)
        b.Triangle(centre, ring[s], ring[s + 1]);
}

}  // namespace

Mesh MakeBox(const glm::vec3& size) {
    Builder b;
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and two axes across it.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (auto& f : faces) {
        const glm::vec3 n = f[0], u = f[1], v = f[2];
        std::uint32_t corner[4];
        const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            // The sum has 1 or -1 on each axis, so multiplying by the half size lands on a corner:
            // a size of 2 x 1 x 1 gives x = ±1, y = ±0.5, z = ±0.5. Corners aren't shared between
            // faces, which makes 24 vertices and keeps the edges sharp.
            glm::vec3 p = (n + u * (uvs[i].x * 2 - 1) + v * (uvs[i].y * 2 - 1)) * h;
            corner[i] = b.Vertex(p, n, uvs[i]);
        }
        b.Quad(corner[0], corner[1], corner[2], corner[3]);
    }
    return b.Take();
}

// The outline runs from the top pole (theta 0) to the bottom one (theta pi). Each pole is a full
// row of vertices in one spot, differing in u, and the triangles that collapse there are dropped
// by the builder. The defaults give 17 rows of 25 vertices.
Mesh MakeSphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    std::vector<glm::vec3> profile, normals;
    for (int r = 0; r <= rings; ++r) {
        float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        glm::vec3 n(std::sin(theta), std::cos(theta), 0);
        profile.push_back(n * radius);
        normals.push_back(n);
    }
    Builder b;
    RevolvedRows(b, profile, normals, segments);
    return b.Take();
}

Mesh MakeCapsule(float radius, float height, int segments, int capRings) {
    segments = std::max(3, segments);
    capRings = std::max(1, capRings);
    // Half the length of the straight side: height 2 and radius 0.5 give 0.5, so the equators lie
    // at y = 0.5 and -0.5. When it is 0 the two equator rows coincide and the quads between them
    // have no area.
    const float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<glm::vec3> profile, normals;
    // Top cap down to its equator, then the bottom cap from its equator down: the two
    // equator rows make the straight side between them.
    for (int r = 0; r <= capRings; ++r) {
        float theta = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
        glm::vec3 n(std::sin(theta), std::cos(theta), 0);
        profile.push_back(n * radius + glm::vec3(0, half, 0));
        normals.push_back(n);
    }
    for (int r = 0; r <= capRings; ++r) {
        float theta =
            0.5f * kPi + 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
        glm::vec3 n(std::sin(theta), std::cos(theta), 0);
        profile.push_back(n * radius - glm::vec3(0, half, 0));
        normals.push_back(n);
    }
    Builder b;
    RevolvedRows(b, profile, normals, segments);
    return b.Take();
}

Mesh MakeCylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    const glm::vec3 profile[] = {{radius, h, 0}, {radius, -h, 0}};
    const glm::vec3 normals[] = {{1, 0, 0}, {1, 0, 0}};
    Builder b;
    // The side comes without ends; the two discs close it.
    RevolvedRows(b, profile, normals, segments);
    Disc(b, radius, h, 1.0f, segments);
    Disc(b, radius, -h, -1.0f, segments);
    return b.Take();
}

Mesh MakeCone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    // The side's normal leans up by the slope; the apex row keeps it so the shading of
    // each facet runs to the tip.
    const glm::vec3 slope = glm::normalize(glm::vec3(height, radius, 0));
    const glm::vec3 profile[] = {{0, h, 0}, {radius, -h, 0}};
    const glm::vec3 normals[] = {slope, slope};
    Builder b;
    RevolvedRows(b, profile, normals, segments);
    Disc(b, radius, -h, -1.0f, segments);
    return b.Take();
}

// Vertices are shared between neighbouring cells, since they all have the same normal: 10
// subdivisions make 11 x 11 vertices and 200 triangles.
Mesh MakePlane(float size, int subdivisions) {
    subdivisions = std::max(1, subdivisions);
    Builder b;
    const int n = subdivisions + 1;
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(subdivisions);
            float v = static_cast<float>(z) / static_cast<float>(subdivisions);
            b.Vertex({(u - 0.5f) * size, 0, (v - 0.5f) * size}, {0, 1, 0}, {u, v});
        }
    }
    for (int z = 0; z < subdivisions; ++z) {
        for (int x = 0; x < subdivisions; ++x) {
            auto at = [&](int zz, int xx) { return static_cast<std::uint32_t>(zz * n + xx); };
            b.Quad(at(z, x), at(z + 1, x), at(z + 1, x + 1), at(z, x + 1));
        }
    }
    return b.Take();
}

Mesh MakePrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return MakeBox();
        case PrimitiveType::Sphere:
            return MakeSphere();
        case PrimitiveType::Capsule:
            return MakeCapsule();
        case PrimitiveType::Cylinder:
            return MakeCylinder();
        case PrimitiveType::Cone:
            return MakeCone();
        case PrimitiveType::Plane:
            return MakePlane();
        // None leaves the switch and yields the empty mesh below, so callers need no special case.
        case PrimitiveType::None:
            break;
    }
    return {};
}

}  // namespace Platform
