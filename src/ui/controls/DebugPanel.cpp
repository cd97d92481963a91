/*
 * Keeps the open state, which F2 flips, apart from the debug switch, and combines the two only
 * when the panel is shown. Turning the switch off hides the panel but leaves the open state alone,
 * so turning it on again restores what was there.
 */
#include "ui/controls/DebugPanel.h"

#include "core/events/DebugFlags.h"
#include "platform/app/Engine.h"
#include "platform/data/FieldCodec.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace Tessel::UI {

void DebugPanel::Awake() {
    if (!panel)
        Platform::Log::Warning("DebugPanel on {} has no panel to show", GetGameObject().Name());
    _open = openAtStart;
    Apply();
}

void DebugPanel::Update() {
    if (Core::DebugFlags::DebugControl()) {
        auto& input = Platform::Engine::Input();
        if (input.GetKeyDown("F2"))
            _open = !_open;
    }
    // Runs even without a key press, because the debug switch can change elsewhere between frames.
    Apply();
}

void DebugPanel::Apply() {
    if (!panel)
        return;
    const bool show = _open && Core::DebugFlags::DebugControl();
    if (panel->ActiveSelf() != show)
        panel->SetActive(show);
}

void DebugPanel::Describe(Platform::TypeBuilder<DebugPanel>& t) {
    t.Field("panel", &DebugPanel::panel).Field("openAtStart", &DebugPanel::openAtStart);
}

}  // namespace Tessel::UI
