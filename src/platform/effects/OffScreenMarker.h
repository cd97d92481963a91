#pragma once
// Marks its object for the off-screen indicator, which points an arrow from the screen's
// edge at every marked object out of view. On while the component is enabled.

#include <string>

#include <glm/glm.hpp>

#include "platform/data/Bounded.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {

class Camera;

struct IndicatorPlacement {
    bool offScreen = false;
    glm::vec2 position{0.0f};  // screen pixels: the point itself, or its arrow on the edge
    float angle = 0.0f;        // degrees counter-clockwise from screen right, towards it
};

class OffScreenMarker : public Component {
public:
    static void Describe(TypeBuilder<OffScreenMarker>& t);

    glm::vec4 color{1.0f};
    std::string icon;                      // a sprite by name; empty: the indicator's own
    NotNegative<float> edgeMargin{40.0f};  // pixels the arrow keeps from the screen's edge

    // Where the indicator shows this object through `camera`. An object behind the camera
    // is off screen on the side it lies towards, never in the middle.
    IndicatorPlacement Placement(const Camera& camera) const;
};

}  // namespace Platform
