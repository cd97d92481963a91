// Procedural meshes: sizes, closed solids facing outwards, sound indices and normals.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/mesh/Primitives.h"

using namespace Platform;

namespace {

// Signed volume by the divergence theorem: positive only when every face points out.
float SignedVolume(const Mesh& m) {
    double v = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        glm::dvec3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]],
                   c = m.vertices[m.indices[t + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

struct PrimitiveCase {
    const char* name;
    PrimitiveType type;
    glm::vec3 min, max;
    float volume;     // of the ideal solid; 0 for the open plane
    float tolerance;  // how far a faceted solid may fall short of it
};

TEST(PrimitivesTest, UnitPrimitivesHaveTheirSizesAndAreClosedSolidsFacingOut) {
    const float pi = 3.14159265f;
    const PrimitiveCase cases[] = {
        {"Box", PrimitiveType::Box, glm::vec3(-0.5f), glm::vec3(0.5f), 1.0f, 1e-5f},
        {"Sphere", PrimitiveType::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f), pi / 6, 0.02f},
        {"Capsule",
         PrimitiveType::Capsule,
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         pi * 0.25f * 1 + pi / 6,
         0.03f},
        {"Cylinder",
         PrimitiveType::Cylinder,
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         pi * 0.5f,
         0.03f},
        {"Cone", PrimitiveType::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, pi / 12, 0.01f},
        {"Plane", PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = MakePrimitive(c.type);
        ASSERT_GT(m.TriangleCount(), 0u);
        EXPECT_EQ(m.normals.size(), m.vertices.size());
        EXPECT_EQ(m.uv.size(), m.vertices.size());
        EXPECT_EQ(m.colors.size(), m.vertices.size());
        EXPECT_EQ(m.indices.size() % 3, 0u);
        for (auto i : m.indices)
            ASSERT_LT(i, m.vertices.size());
        for (auto& n : m.normals)
            ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(m.BoundsMin()[a], c.min[a], 1e-4f) << "axis " << a;
            EXPECT_NEAR(m.BoundsMax()[a], c.max[a], 1e-4f) << "axis " << a;
        }
        if (c.volume > 0) {
            float v = SignedVolume(m);
            EXPECT_LE(v, c.volume + 1e-4f);
            EXPECT_GE(v, c.volume - c.tolerance);
        }
        // Every face turns the way its corners' normals do (no face inside out, and no
        // normal pointing in).
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            auto i0 = m.indices[t], i1 = m.indices[t + 1], i2 = m.indices[t + 2];
            glm::vec3 face =
                glm::cross(m.vertices[i1] - m.vertices[i0], m.vertices[i2] - m.vertices[i0]);
            ASSERT_GT(glm::dot(face, m.normals[i0] + m.normals[i1] + m.normals[i2]), 0.0f)
                << "triangle " << t / 3;
        }
    }
    EXPECT_EQ(MakePrimitive(PrimitiveType::None).VertexCount(), 0u);
}

TEST(PrimitivesTest, SizedPrimitives) {
    Mesh box = MakeBox({2, 4, 6});
    EXPECT_EQ(box.BoundsMax(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(SignedVolume(box), 48.0f, 1e-3f);

    // A capsule shorter than its diameter is a sphere, not a turned-inside-out tube.
    Mesh squat = MakeCapsule(1.0f, 1.0f);
    EXPECT_NEAR(squat.BoundsMax().y, 1.0f, 1e-5f);
    EXPECT_GT(SignedVolume(squat), 0.0f);

    Mesh plane = MakePlane(2.0f, 4);
    EXPECT_EQ(plane.VertexCount(), 25u);
    EXPECT_EQ(plane.TriangleCount(), 32u);
    for (auto& n : plane.normals)
        EXPECT_EQ(n, glm::vec3(0, 1, 0));

    Mesh coarse = MakeSphere(1.0f, 3, 2);  // the fewest facets asked for still close up
    EXPECT_GT(SignedVolume(coarse), 0.0f);
}

}  // namespace
