#pragma once
// Triangle data for mesh colliders: positions in the mesh's local space (metres) and
// three indices per triangle, counter-clockwise seen from outside. It is plain shared
// data: a collider holds it by shared_ptr and never changes it, so any number of
// colliders (and, once meshes are data of their own, the renderer) can share one.
//
// Until the engine's mesh components exist, the few procedural shapes level geometry
// needs are made here; a mesh collider will then take its object's mesh instead.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/data/EnumNames.h"

namespace Platform {

struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle

    std::size_t TriangleCount() const { return indices.size() / 3; }
};

// The procedural shapes, each centred on its origin.
enum class ProceduralMesh {
    None,
    Plane,     // 10 × 10 in X and Z, facing +Y, 10 × 10 quads
    Box,       // 1 × 1 × 1
    Cylinder,  // radius 0.5, height 2 along Y, 24 sides, capped
    Ramp,      // a 45° wedge filling half the unit cube: the slope rises along +Z from the
               // bottom edge (y = -0.5, z = -0.5) to the top edge (y = 0.5, z = 0.5)
};

std::shared_ptr<const TriangleMesh> MakeProceduralMesh(ProceduralMesh kind);

}  // namespace Platform

PLATFORM_ENUM_NAMES(Platform::ProceduralMesh, "None", "Plane", "Box", "Cylinder", "Ramp");
