#pragma once
// Graphic: the base of everything an interface draws (images, text labels): a colour
// whose alpha is further scaled by the canvas groups above the element.

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace Platform {

template <typename T>
class TypeBuilder;

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    // Whether the pointer can hit it (off for decoration over a button, say).
    bool raycastTarget = true;
    // Runtime multiplier set by the control that owns the graphic (a button's hover and
    // press tint); not scene data.
    glm::vec4 tint{1.0f};

    ~Graphic() override = 0;

    // The colour as drawn: colour times tint, alpha times the effective alpha of the
    // groups above.
    glm::vec4 EffectiveColor() const;

    // Tell the object's rectangle (hit tests read it there); overrides call these.
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Graphic>& t);
};

}  // namespace Platform
