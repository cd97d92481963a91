#pragma once
// The effects subsystem: state the renderer draws on top of meshes — vision cones,
// outlines, off-screen markers, the post-processing volume and lines. Each is plain data
// that works headless; gameplay changes it and the renderer reads it.
//
// VisionCone: the flat fan an enemy sees with, on its object's XZ plane around +Z. The
// sight test reads `angle` and `range`; hiding only stops the drawing.

#include <glm/glm.hpp>

#include "platform/data/Bounded.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {

class VisionCone : public Component {
public:
    static void Describe(TypeBuilder<VisionCone>& t);

    InRange<0, 360> angle{90.0f};  // full opening, degrees
    NotNegative<float> range{5.0f};
    glm::vec4 color{1.0f, 1.0f, 1.0f, 0.35f};
    bool shown = true;

    void Show() { shown = true; }
    void Hide() { shown = false; }
    // Shown and on a live object: what the renderer draws.
    bool IsVisible() const { return shown && IsActiveAndEnabled(); }
    // Whether a world point lies in the fan (its height ignored).
    bool Contains(const glm::vec3& world) const;
};

}  // namespace Platform
