#include "modules/colors/ColorManager.h"

#include "platform/app/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/InstanceSlot.h"
#include "platform/store/Store.h"

namespace Tessel::Modules::ColorSystem {

ColorManager* ColorManager::Instance() {
    return Platform::InstanceSlot<ColorManager>::Get();
}

void ColorManager::Describe(Platform::TypeBuilder<ColorManager>& t) {
    t.Field("palettes", &ColorManager::palettes);
}

void ColorManager::Setup(Core::TesselManager*) {
    Platform::InstanceSlot<ColorManager>::Set(this);
    _currentPaletteIndex = Platform::Engine::Store().LoadInt(CurrentPaletteIndexKey, 0);
    _hasChanged = false;
}

void ColorManager::Save() {
    if (!_hasChanged)
        return;
    Platform::Engine::Store().SaveInt(CurrentPaletteIndexKey, _currentPaletteIndex);
    _hasChanged = false;
}

ColorPalette* ColorManager::GetCurrentPalette() const {
    const int count = static_cast<int>(palettes.size());
    if (count == 0)
        return nullptr;
    // The list may have been shortened (or the store edited) since the index was saved.
    // Reading wraps it; the stored value is left alone until the palette really moves.
    int index = _currentPaletteIndex % count;
    if (index < 0)
        index += count;
    return palettes[static_cast<std::size_t>(index)];
}

ColorPalette* ColorManager::NextPalette() {
    // Compared before adding: a stored index at the top of the int range must not wrap.
    const int last = static_cast<int>(palettes.size()) - 1;
    _currentPaletteIndex =
        _currentPaletteIndex < 0 || _currentPaletteIndex >= last ? 0 : _currentPaletteIndex + 1;
    _hasChanged = true;
    ColorPalette* palette = GetCurrentPalette();
    OnPaletteChanged.Invoke(palette);
    return palette;
}

ColorPalette* ColorManager::GenerateRandomPalette() {
    const int count = static_cast<int>(palettes.size());
    if (count < 3)
        return NextPalette();
    const int held = _currentPaletteIndex;
    int index = held;
    while (index == held)
        index = Platform::Engine::Random().Range(0, count);
    _currentPaletteIndex = index;
    _hasChanged = true;
    return GetCurrentPalette();
}

void ColorManager::OnDestroy() {
    Platform::InstanceSlot<ColorManager>::Clear(this);
}

}  // namespace Tessel::Modules::ColorSystem
