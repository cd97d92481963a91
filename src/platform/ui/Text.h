#pragma once
// Text: a label, drawn in the graphic's colour with the game's one font.

#include <string>

#include "platform/data/EnumNames.h"
#include "platform/ui/Graphic.h"

namespace Platform {

// Where the text sits inside its rectangle.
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

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 36;
    TextAlignment alignment = TextAlignment::MiddleCenter;

    static void Describe(TypeBuilder<Text>& t);
};

}  // namespace Platform

PLATFORM_ENUM_NAMES(Platform::TextAlignment, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
                    "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
