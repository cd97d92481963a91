#pragma once
// SimpleButton: the common part of the framework's buttons. It binds itself to a button
// control (the one on its own object unless another is given), plays the sound module's
// click and can log its clicks. Derived buttons call Click() first, then act.

#include <string>

#include "platform/event/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::UI {

class SimpleButton : public Platform::Component {
public:
    Platform::Ref<Platform::Button> button;
    // Copied into the first text label below the button when it is set.
    std::string text;
    bool clickSound = true;
    bool debugMode = false;

    // A descriptive name of the button, for tools.
    virtual std::string GetButtonName() const = 0;
    void Awake() override;
    void OnDestroy() override;
    virtual void Click();

    static void Describe(Platform::TypeBuilder<SimpleButton>& t);

private:
    Platform::Ref<Platform::Button> _subscribed;
    Platform::EventToken _clickToken = 0;
};

}  // namespace Tessel::UI
