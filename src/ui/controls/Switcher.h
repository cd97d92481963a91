#pragma once
// Switcher: an animated on/off switch. A handle image slides to the right (on) or the
// left (off) inside its container and takes the on or off colour; a tap flips it and a
// sideways drag of more than half the container's width sets it.

#include <glm/glm.hpp>

#include "platform/event/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::UI {

class Switcher : public Platform::Component,
                 public Platform::IPointerClickHandler,
                 public Platform::IDragHandler {
public:
    float colorFadeDuration = 0.3f;
    float moveDuration = 0.3f;
    Platform::Ease moveEase = Platform::Ease::OutBack;
    float posOffSet = 20.0f;
    glm::vec4 onColor{0.0f, 1.0f, 0.0f, 1.0f};
    glm::vec4 offColor{1.0f, 0.0f, 0.0f, 1.0f};
    Platform::Ref<Platform::Image> container;
    Platform::Ref<Platform::Image> handle;
    bool initValue = true;
    bool clickSound = true;
    Platform::Event<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    // The handle's anchored x when on; off is its negative.
    float HandlePos() const { return _handlePos; }

    void Awake() override;
    void OnEnable() override;
    virtual void Setup(bool value);
    virtual void Toggle();
    virtual void SetValue(bool newValue, bool force);
    void OnPointerClick(Platform::PointerEventData& e) override;
    void OnDrag(Platform::PointerEventData& e) override;

    static void Describe(Platform::TypeBuilder<Switcher>& t);

protected:
    // Stores a new value and announces it; nothing when it is the current one.
    void StoreValue(bool value);
    // Shows the current value: at once with `force`, else animated.
    void UpdateUI(bool force);

private:
    bool _isOn = false;
    float _containerWidth = 0.0f;
    float _handleWidth = 0.0f;
    float _handlePos = 0.0f;
};

}  // namespace Tessel::UI
