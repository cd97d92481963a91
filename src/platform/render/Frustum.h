#pragma once
// The six planes of a view-projection, for culling bounding spheres.

#include <array>

#include <glm/glm.hpp>

namespace Platform {

class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    // Whether any part of the sphere can be inside.
    bool Intersects(const glm::vec3& centre, float radius) const;

private:
    std::array<glm::vec4, 6> _planes;
};

}  // namespace Platform
