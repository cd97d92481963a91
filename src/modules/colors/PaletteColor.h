#pragma once
// PaletteColor: paints its own object from the current colour palette, and again each
// time the palette moves on. `colorOf` picks the palette's colour: Player paints the
// object's MeshRenderer (through its own material, so the shared one keeps its colour),
// Background the object's Camera, whose background the renderer also fogs into. Without
// a colour manager or palettes it leaves the object as the content made it.

#include <glm/glm.hpp>

#include "platform/data/EnumNames.h"
#include "platform/event/Event.h"
#include "platform/scene/Component.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Modules::ColorSystem {

class ColorManager;
class ColorPalette;

enum class PaletteColorOf { Player, Background };

class PaletteColor : public Platform::Component {
public:
    PaletteColorOf colorOf = PaletteColorOf::Player;

    void OnEnable() override;
    void OnDisable() override;

    // Paints the object with `palette`'s colour (nothing for a null palette).
    void Apply(const ColorPalette* palette);

    static void Describe(Platform::TypeBuilder<PaletteColor>& t);

private:
    ColorManager* _subscribed = nullptr;
    Platform::EventToken _token = 0;
};

}  // namespace Tessel::Modules::ColorSystem

PLATFORM_ENUM_NAMES(Tessel::Modules::ColorSystem::PaletteColorOf, "Player", "Background");
