#pragma once
// SaveValueSwitcher: a switch bound to a saved bool. It always shows the saved value (its
// initValue has no effect), writes every change of the switch to it, and follows changes
// of the saved value made elsewhere with its animation.

#include "modules/savevalues/SaveValues.h"
#include "platform/event/Event.h"
#include "platform/scene/Ref.h"
#include "ui/controls/Switcher.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Modules::SaveValueSystem {

class SaveValueSwitcher : public UI::Switcher {
public:
    SaveValueBool* saveValueBool = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Setup(bool value) override;
    void SetValue(bool newValue, bool force) override;

    static void Describe(Platform::TypeBuilder<SaveValueSwitcher>& t);

private:
    void OnSavedValueChanged();

    SaveValueBool* _subscribed = nullptr;
    Platform::EventToken _valueToken = 0;
};

}  // namespace Tessel::Modules::SaveValueSystem
