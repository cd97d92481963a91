/*
 * Keeps a switch and a saved bool in step in both directions. A change made on the switch goes
 * through SetValue to the saved bool; a change of the saved bool comes back through its event,
 * subscribed only between OnEnable and OnDisable.
 */
#include "ui/savevalues/SaveValueSwitcher.h"

#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace Tessel::Modules::SaveValueSystem {

void SaveValueSwitcher::OnEnable() {
    if (!saveValueBool) {
        Platform::Log::Warning("SaveValueSwitcher on {} has no saved value",
                               GetGameObject().Name());
        return;
    }
    // Remembered so that OnDisable unsubscribes from this same object even if saveValueBool has
    // been reassigned.
    _subscribed = saveValueBool;
    _valueToken = saveValueBool->OnValueChanged.Add([this](bool) { OnSavedValueChanged(); }, this);
    Setup(initValue);
}

void SaveValueSwitcher::OnDisable() {
    if (_subscribed)
        _subscribed->OnValueChanged.Remove(_valueToken);
    _subscribed = nullptr;
}

void SaveValueSwitcher::Setup(bool) {
    // Forced, since the UI must be drawn even when the switch already holds the saved value.
    if (saveValueBool)
        SetValue(saveValueBool->CurrentValue(), true);
}

void SaveValueSwitcher::SetValue(bool newValue, bool force) {
    if (newValue == IsOn() && !force)
        return;
    if (saveValueBool)
        saveValueBool->SetValue(newValue);
    StoreValue(newValue);
    UpdateUI(force);
}

void SaveValueSwitcher::OnSavedValueChanged() {
    if (!saveValueBool)
        return;
    // Stores and shows directly instead of calling SetValue, so the change is not written back to
    // its source.
    StoreValue(saveValueBool->CurrentValue());
    UpdateUI(false);
}

void SaveValueSwitcher::Describe(Platform::TypeBuilder<SaveValueSwitcher>& t) {
    t.Base<UI::Switcher>().Field("saveValueBool", &SaveValueSwitcher::saveValueBool);
}

}  // namespace Tessel::Modules::SaveValueSystem
