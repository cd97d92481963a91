/*
 * Answers which points of an image's rectangle its fill covers, and sizes that rectangle to its
 * sprite. The fill test works purely from the image's own fields, in fractions of the rectangle,
 * so it needs neither layout nor sprite. Sizing goes the other way: it asks the sprite library for
 * pixels and passes them to the object's RectTransform, with a zero size meaning there is nothing
 * to apply.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/data/ContentFiles.h"
#include "platform/data/FieldCodec.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"

namespace Platform {

void Image::Describe(TypeBuilder<Image>& t) {
    t.Base<Graphic>()
        .Field("sprite", &Image::sprite, CheckSpriteFile)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("border", &Image::border);
}

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

bool Image::FillCovers(glm::vec2 at) const {
    if (at.x < 0.0f || at.y < 0.0f || at.x > 1.0f || at.y > 1.0f)
        return false;
    if (type != ImageType::Filled)
        return true;
    // The field is public and can be set without SetFillAmount, so the range is enforced again
    // here.
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    // Without this exit the inclusive tests below would still cover the edge at 0 for an empty
    // bar.
    if (amount <= 0.0f)
        return false;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // Any origin other than 1 fills from the left; with origin 1 and amount 0.25, x from
            // 0.75 up is covered.
            return fillOrigin == 1 ? at.x >= 1.0f - amount : at.x <= amount;
        case FillMethod::Vertical:
            return fillOrigin == 1 ? at.y >= 1.0f - amount : at.y <= amount;
        case FillMethod::Radial360: {
            if (amount >= 1.0f)
                return true;
            // Angle of the point around the centre, measured from the origin's direction
            // in the fill's turning sense, as a fraction of a full turn.
            const glm::vec2 d = at - glm::vec2(0.5f);
            // The centre has no direction, so any amount above zero covers it.
            if (d == glm::vec2(0.0f))
                return true;
            constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
            const float startAngles[] = {-0.25f, 0.0f, 0.25f, 0.5f};  // bottom, right, top, left
            // An origin outside 0..3 takes the nearest end, which keeps the index inside the
            // table.
            const float start = startAngles[std::clamp(fillOrigin, 0, 3)] * kTurn;
            float a = std::atan2(d.y, d.x) - start;  // counter-clockwise from the origin
            if (fillClockwise)
                a = -a;
            a = std::fmod(a, kTurn);
            // fmod keeps the sign, so negative angles are shifted into the positive turn. Example:
            // origin 0, clockwise, point (1, 0.5) gives 0 + 0.25 = 0.25 turn, negated to -0.25,
            // then 0.75, so an amount of 0.8 covers it and 0.5 does not.
            if (a < 0.0f)
                a += kTurn;
            return a / kTurn <= amount;
        }
    }
    return true;
}

glm::vec2 Image::NativeSize() const {
    if (sprite.empty() || GetGameObject().IsDormant())
        return glm::vec2(0.0f);
    const SpriteLibrary* sprites = GetGameObject().Services().Find<SpriteLibrary>();
    return sprites ? glm::vec2(sprites->Size(sprite)) : glm::vec2(0.0f);
}

void Image::SetNativeSize() {
    const glm::vec2 size = NativeSize();
    RectTransform* rect = GetComponent<RectTransform>();
    // A zero size leaves the rectangle as it was instead of collapsing it.
    if (!rect || size == glm::vec2(0.0f))
        return;
    rect->SetSize(size);
}

}  // namespace Platform
