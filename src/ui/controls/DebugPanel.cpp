#include "ui/controls/DebugPanel.h"

#include "core/events/DebugFlags.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace Tessel::UI {

void DebugPanel::Awake() {
    if (!panel)
        Platform::Log::Warning("DebugPanel on {} has no panel to show", GetGameObject().Name());
    Apply();
}

void DebugPanel::Update() {
    Apply();
}

void DebugPanel::Apply() {
    if (!panel)
        return;
    const bool show = Core::DebugFlags::DebugControl();
    if (panel->ActiveSelf() != show)
        panel->SetActive(show);
}

void DebugPanel::Describe(Platform::TypeBuilder<DebugPanel>& t) {
    t.Field("panel", &DebugPanel::panel);
}

}  // namespace Tessel::UI
