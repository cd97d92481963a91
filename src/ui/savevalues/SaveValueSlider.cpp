/*
 * Carries a saved float's range and value into a slider and the slider's value back into the saved
 * float.
 */
#include "ui/savevalues/SaveValueSlider.h"

#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace Tessel::Modules::SaveValueSystem {

void SaveValueSlider::Awake() {
    TsSlider::Awake();
    if (!saveValueFloat) {
        Platform::Log::Warning("SaveValueSlider on {} has no saved value", GetGameObject().Name());
        return;
    }
    // The limits go in at creation, so the value loaded on enabling meets the right range.
    if (slider) {
        slider->SetMinValue(saveValueFloat->MinValue());
        slider->SetMaxValue(saveValueFloat->MaxValue());
    }
}

void SaveValueSlider::OnEnable() {
    if (!slider || !saveValueFloat)
        return;
    const float value = saveValueFloat->CurrentValue();
    slider->SetValue(value);
    UpdateValue(value);
}

void SaveValueSlider::UpdateValue(float newValue) {
    ShowPercentage(newValue);
    // Saves what the slider holds, not newValue, so the stored number matches the slider even
    // where the two differ.
    if (saveValueFloat && slider)
        saveValueFloat->SetValue(slider->Value());
}

void SaveValueSlider::Describe(Platform::TypeBuilder<SaveValueSlider>& t) {
    t.Base<UI::TsSlider>().Field("saveValueFloat", &SaveValueSlider::saveValueFloat);
}

}  // namespace Tessel::Modules::SaveValueSystem
