#pragma once
// SaveValueSlider: a slider bound to a saved float. The slider takes the saved value's
// range at creation and its value each time it is enabled, and writes every change of
// the slider back to it.

#include "modules/savevalues/SaveValues.h"
#include "platform/scene/Ref.h"
#include "ui/controls/TsSlider.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Modules::SaveValueSystem {

class SaveValueSlider : public UI::TsSlider {
public:
    SaveValueFloat* saveValueFloat = nullptr;

    void Awake() override;
    void OnEnable() override;
    void UpdateValue(float newValue) override;

    static void Describe(Platform::TypeBuilder<SaveValueSlider>& t);
};

}  // namespace Tessel::Modules::SaveValueSystem
