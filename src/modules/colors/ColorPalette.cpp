#include "modules/colors/ColorPalette.h"

#include "platform/data/TypeRegistry.h"

namespace Tessel::Modules::ColorSystem {

void ColorPalette::Describe(Platform::TypeBuilder<ColorPalette>& t) {
    t.Field("playerColor", &ColorPalette::playerColor)
        .Field("backgroundColor", &ColorPalette::backgroundColor);
}
PLATFORM_REGISTER_TYPE(ColorPalette, "ColorPalette");

}  // namespace Tessel::Modules::ColorSystem
