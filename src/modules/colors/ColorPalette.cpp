/*
 * Registers the two colours of a palette with the type builder under their member names.
 */
#include "modules/colors/ColorPalette.h"

#include "platform/data/TypeRegistry.h"

namespace Tessel::Modules::ColorSystem {

void ColorPalette::Describe(Platform::TypeBuilder<ColorPalette>& t) {
    t.Field("playerColor", &ColorPalette::playerColor)
        .Field("backgroundColor", &ColorPalette::backgroundColor);
}

}  // namespace Tessel::Modules::ColorSystem
