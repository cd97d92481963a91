/*
 * Works out the colour a graphic is drawn with and keeps the enabled graphic listed in its
 * object's rectangle.
 */
#include "platform/ui/Graphic.h"

#include "platform/data/FieldCodec.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

Graphic::~Graphic() = default;

glm::vec4 Graphic::EffectiveColor() const {
    glm::vec4 c = color * tint;
    // Groups scale alpha alone: colour 1, tint 0.5 and a group at 0.5 give 0.25.
    c.a *= CanvasGroup::AlphaOf(GetGameObject());
    return c;
}

void Graphic::OnEnable() {
    if (RectTransform* r = RectTransform::Of(GetGameObject()))
        RectTransform::Attach(r->_graphics, static_cast<const Graphic*>(this));
}

void Graphic::OnDisable() {
    if (RectTransform* r = RectTransform::Of(GetGameObject()))
        std::erase(r->_graphics, this);
}

}  // namespace Platform
