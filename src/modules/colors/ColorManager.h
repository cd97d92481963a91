#pragma once
// ColorManager: the list of colour palettes and the current one, whose index is persisted
// under "CurrentPaletteIndexKey" so the palette reached in one run starts the next.

#include <vector>

#include "core/events/ModuleContracts.h"
#include "modules/colors/ColorPalette.h"
#include "platform/event/Event.h"
#include "platform/scene/Component.h"

namespace Tessel::Modules::ColorSystem {

class ColorManager : public Platform::Component, public Core::ISetup, public Core::ISave {
public:
    static constexpr const char* CurrentPaletteIndexKey = "CurrentPaletteIndexKey";

    std::vector<ColorPalette*> palettes;

    Platform::Event<ColorPalette*> OnPaletteChanged;

    // Set by Setup; empty again once the module is destroyed.
    static ColorManager* Instance();
    int CurrentPaletteIndex() const { return _currentPaletteIndex; }

    void Setup(Core::TesselManager* tesselManager) override;
    void Save() override;

    // Null only when there are no palettes. An index stored when the list was longer is
    // read wrapped into the list; the stored value itself is kept until the index moves.
    ColorPalette* GetCurrentPalette() const;
    ColorPalette* NextPalette();
    // Picks another palette at random; with fewer than three it is NextPalette.
    ColorPalette* GenerateRandomPalette();

    void OnDestroy() override;
    static void Describe(Platform::TypeBuilder<ColorManager>& t);

private:
    int _currentPaletteIndex = 0;
    bool _hasChanged = false;
};

}  // namespace Tessel::Modules::ColorSystem
