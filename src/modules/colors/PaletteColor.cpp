/*
 * On enable, the component paints its object from the live manager's current palette and then
 * subscribes, so that a raised OnPaletteChanged paints it again until it is disabled. The manager
 * and the token are kept together because OnDisable needs both to undo that subscription.
 */
#include "modules/colors/PaletteColor.h"

#include "modules/colors/ColorManager.h"
#include "modules/colors/ColorPalette.h"
#include "platform/camera/Camera.h"
#include "platform/data/TypeRegistry.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace Tessel::Modules::ColorSystem {

void PaletteColor::Describe(Platform::TypeBuilder<PaletteColor>& t) {
    t.Field("colorOf", &PaletteColor::colorOf);
}

void PaletteColor::OnEnable() {
    ColorManager* manager = ColorManager::Instance();
    // There is no later retry: an object enabled before the manager exists stays unpainted and
    // unsubscribed until it is enabled again.
    if (!manager)
        return;
    // Painted directly first, because the subscription below reports later changes and not the
    // palette already in use.
    Apply(manager->GetCurrentPalette());
    _token = manager->OnPaletteChanged.Add([this](ColorPalette* p) { Apply(p); }, this);
    _subscribed = manager;
}

void PaletteColor::OnDisable() {
    // The manager outlives level scenes, but not the end of the run: only a manager that
    // is still the live one is asked to let go.
    if (_subscribed && ColorManager::Instance() == _subscribed)
        _subscribed->OnPaletteChanged.Remove(_token);
    // Forgetting the manager makes a repeated OnDisable harmless, as well as one that follows an
    // OnEnable without a manager.
    _subscribed = nullptr;
    _token = 0;
}

void PaletteColor::Apply(const ColorPalette* palette) {
    if (!palette)
        return;
    switch (colorOf) {
        case PaletteColorOf::Player:
            if (auto* renderer = GetGameObject().GetComponent<Platform::MeshRenderer>())
                renderer->GetMaterial().color = palette->PlayerColor();
            break;
        case PaletteColorOf::Background:
            if (auto* camera = GetGameObject().GetComponent<Platform::Camera>())
                camera->backgroundColor = palette->BackgroundColor();
            break;
    }
}

}  // namespace Tessel::Modules::ColorSystem
