#pragma once
// A line through a few points (a web strand, a laser beam): widths and colours blend from
// the start to the end, drawn with a shared Material whose texture offset scrolls for
// every line that uses it; `textureOffset` adds an offset of this line's own.

#include <vector>

#include <glm/glm.hpp>

#include "platform/data/Bounded.h"
#include "platform/mesh/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {

class LineRenderer : public Component {
public:
    static void Describe(TypeBuilder<LineRenderer>& t);

    std::vector<glm::vec3> positions{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
    bool useWorldSpace = true;  // false: positions are in the object's space
    NotNegative<float> startWidth{0.1f};
    NotNegative<float> endWidth{0.1f};
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    Material* material = nullptr;
    glm::vec2 textureOffset{0.0f};

    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    // Out-of-range indices are warned about and ignored (reads give the origin).
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    glm::vec3 WorldPosition(int index) const;
    float Length() const;  // along the points, world units
    // Colour and width at a fraction 0..1 of the way from start to end.
    glm::vec4 ColorAt(float t) const;
    float WidthAt(float t) const;
};

}  // namespace Platform
