#pragma once
// Image: a sprite (by name) tinted by the graphic's colour, optionally filled only in
// part, as progress bars and timers draw.

#include <string>

#include "platform/ui/Graphic.h"

namespace Platform {

class Image : public Graphic {
public:
    std::string sprite;  // empty: a plain coloured rectangle
    float fillAmount = 1.0f;
    bool preserveAspect = false;

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);
    // Sizes the rectangle to the sprite's pixel size. Sprite sizes are known only to the
    // renderer's atlas, which does not exist yet, so this leaves the rectangle as it is.
    void SetNativeSize() {}

    static void Describe(TypeBuilder<Image>& t);
};

}  // namespace Platform
