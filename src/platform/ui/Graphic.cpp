#include "platform/ui/Graphic.h"

#include "platform/data/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"

namespace Platform {

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color);
}
PLATFORM_REGISTER_TYPE(Graphic, "Graphic");

Graphic::~Graphic() = default;

glm::vec4 Graphic::EffectiveColor() const {
    glm::vec4 c = color;
    c.a *= CanvasGroup::AlphaOf(GetGameObject());
    return c;
}

}  // namespace Platform
