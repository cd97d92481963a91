#pragma once
// TsSlider: a slider control with an optional label that shows its value as a
// percentage of the slider's maximum.

#include "platform/event/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::UI {

class TsSlider : public Platform::Component {
public:
    Platform::Ref<Platform::Slider> slider;
    Platform::Ref<Platform::Text> currentValueText;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // Told by the slider whenever its value changes.
    virtual void UpdateValue(float newValue);

    static void Describe(Platform::TypeBuilder<TsSlider>& t);

protected:
    void ShowPercentage(float value);

private:
    Platform::Ref<Platform::Slider> _subscribed;
    Platform::EventToken _valueToken = 0;
};

}  // namespace Tessel::UI
