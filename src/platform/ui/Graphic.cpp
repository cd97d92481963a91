#include "platform/ui/Graphic.h"

#include "platform/data/FieldCodec.h"
#include "platform/ui/CanvasGroup.h"

namespace Platform {

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color);
}

Graphic::~Graphic() = default;

glm::vec4 Graphic::EffectiveColor() const {
    glm::vec4 c = color;
    c.a *= CanvasGroup::AlphaOf(GetGameObject());
    return c;
}

}  // namespace Platform
