#pragma once
// An outline drawn around its object's meshes: on while the component is enabled, in
// `color`, `width` screen pixels wide.

#include <glm/glm.hpp>

#include "platform/data/Bounded.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {

class Outline : public Component {
public:
    static void Describe(TypeBuilder<Outline>& t);

    glm::vec4 color{1.0f};
    NotNegative<float> width{2.0f};

    bool IsOn() const { return IsActiveAndEnabled(); }
    void SetOn(bool on) { SetEnabled(on); }
};

}  // namespace Platform
