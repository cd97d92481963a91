#pragma once
// Procedural meshes. The unit primitives keep the sizes level content is measured in:
// a 1x1x1 box, a sphere of diameter 1, a capsule and a cylinder 2 high and 1 across, a
// cone 1 high on a base 1 across, and a 10x10 plane facing +Y; all centred on the origin
// except the plane, which lies in it.

#include "platform/data/EnumNames.h"
#include "platform/mesh/Mesh.h"

namespace Platform {

enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Cone, Plane };

Mesh MakeBox(const glm::vec3& size = glm::vec3(1.0f));
Mesh MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
// `height` is the whole length, caps included; a height below the diameter is a sphere.
Mesh MakeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8);
Mesh MakeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
Mesh MakeCone(float radius = 0.5f, float height = 1.0f, int segments = 24);
Mesh MakePlane(float size = 10.0f, int subdivisions = 10);

// The unit primitive of a type (an empty mesh for None).
Mesh MakePrimitive(PrimitiveType type);

}  // namespace Platform

PLATFORM_ENUM_NAMES(Platform::PrimitiveType, "None", "Box", "Sphere", "Capsule", "Cylinder", "Cone",
                    "Plane");
