#pragma once
// Text: a label, drawn in the graphic's colour with a font of content/fonts/ (DejaVu Sans
// unless told otherwise), measured by Font so layout and the renderer agree.
//
// horizontalOverflow Wrap breaks lines to the rectangle's width, Overflow lets them run
// past it; verticalOverflow Truncate shows only the lines that fit the rectangle's height
// whole, Overflow shows them all. The alignment places the block of shown lines in the
// rectangle and each line within the block.

#include <string>

#include <glm/glm.hpp>

#include "platform/data/EnumNames.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace Platform {

// Where the text sits inside its rectangle (and, for layouts, where children sit).
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalOverflow { Wrap, Overflow };
enum class VerticalOverflow { Truncate, Overflow };

// A shown line: its text and where its baseline starts, in the rectangle's own units
// (pivot at the origin).
struct PlacedLine {
    std::string text;
    glm::vec2 origin{0.0f};
    float width = 0.0f;
};

class Text : public Graphic {
public:
    std::string text;
    std::string font = "DejaVuSans";
    int fontSize = 36;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    float lineSpacing = 1.0f;

    // The font, or null when it cannot be read (the label then measures as nothing).
    const Font* GetFont() const;
    // Width of the text on unbroken lines; height of the text as wrapped to the
    // rectangle's current width (unwrapped with Overflow).
    float PreferredWidth() const;
    float PreferredHeight() const;
    // The lines as shown in the rectangle.
    TextMeasure Measure() const;
    std::vector<PlacedLine> PlaceLines() const;

    static void Describe(TypeBuilder<Text>& t);
};

}  // namespace Platform

PLATFORM_ENUM_NAMES(Platform::TextAlignment, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
                    "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
PLATFORM_ENUM_NAMES(Platform::HorizontalOverflow, "Wrap", "Overflow");
PLATFORM_ENUM_NAMES(Platform::VerticalOverflow, "Truncate", "Overflow");
