/*
 * Subscribes to a button control in Awake and unsubscribes in OnDestroy; between them a click runs
 * the virtual Click(). The label is filled in before the control is checked, so a button without a
 * control still shows its text.
 */
#include "ui/controls/SimpleButton.h"

#include "modules/sound/SoundManager.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Text.h"

namespace Tessel::UI {

void SimpleButton::Awake() {
    if (!button)
        button = GetComponent<Platform::Button>();
    if (!text.empty()) {
        if (auto* label = GetGameObject().GetComponentInChildren<Platform::Text>(true))
            label->text = text;
    }
    if (!button) {
        Platform::Log::Warning("{} has no button control to take clicks from",
                               GetGameObject().Name());
        return;
    }
    // Remembers the control the token came from. `button` is public and may be pointed elsewhere
    // later, and the token has to go back to the event that issued it.
    _subscribed = button;
    // The call is virtual, so a derived button's Click() runs from this one subscription.
    _clickToken = button->OnClick.Add([this] { Click(); }, this);
}

// The control may outlive this component (it can sit on another object), and its event
// must not call into a destroyed one.
void SimpleButton::OnDestroy() {
    if (_subscribed)
        _subscribed->OnClick.Remove(_clickToken);
}

void SimpleButton::Click() {
    if (debugMode)
        Platform::Log::Info("Clicked on " + GetGameObject().Name());
    if (clickSound) {
        // The click works without a sound module; it is just silent.
        if (auto* sound = Modules::SoundSystem::SoundManager::Instance())
            sound->Click();
    }
}

void SimpleButton::Describe(Platform::TypeBuilder<SimpleButton>& t) {
    t.Field("button", &SimpleButton::button)
        .Field("text", &SimpleButton::text)
        .Field("clickSound", &SimpleButton::clickSound)
        .Field("debugMode", &SimpleButton::debugMode);
}

}  // namespace Tessel::UI
