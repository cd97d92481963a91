#pragma once
// Image: a sprite (by name, a PNG of content/sprites/) tinted by the graphic's colour,
// drawn whole (Simple) or only in part (Filled), as progress bars and timers draw.
//
// Filled images show fillAmount (0..1) of the rectangle: Horizontal from the left
// (fillOrigin 0) or the right (1), Vertical from the bottom (0) or the top (1), Radial360
// as a sector that starts at the bottom (fillOrigin 0), right (1), top (2) or left (3)
// and turns clockwise or not. FillCovers answers for a point of the rectangle, so the
// renderer and tests share one rule.
//
// Sliced images stretch a framed sprite (a button's background) to any size: `border`
// is the frame's width in sprite pixels (left, bottom, right, top), drawn at that many
// rectangle units and shrunk evenly where the rectangle is smaller than the frame; only
// the middle stretches.

#include <string>

#include <glm/glm.hpp>

#include "platform/data/EnumNames.h"
#include "platform/ui/Graphic.h"

namespace Platform {

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    std::string sprite;  // empty: a plain coloured rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    glm::vec4 border{0.0f};  // Sliced: left, bottom, right, top, in sprite pixels

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);
    // Whether the point `at` of the rectangle, in fractions of its size from the
    // bottom-left corner (0..1 each way), is drawn.
    bool FillCovers(glm::vec2 at) const;

    // The sprite's size in pixels (0 x 0 without a sprite or when it cannot be read).
    glm::vec2 NativeSize() const;
    // Sizes the rectangle to the sprite's pixel size (nothing without a sprite).
    void SetNativeSize();

    static void Describe(TypeBuilder<Image>& t);
};

}  // namespace Platform

PLATFORM_ENUM_NAMES(Platform::ImageType, "Simple", "Filled", "Sliced");
PLATFORM_ENUM_NAMES(Platform::FillMethod, "Horizontal", "Vertical", "Radial360");
