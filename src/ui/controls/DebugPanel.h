#pragma once
// DebugPanel: the developers' panel of debug buttons, kept out of the player's way. It is
// hidden at start; while the framework's debug control is on, F2 opens and closes it (a
// key the game itself never reads; `openAtStart` opens it at once), and it is hidden
// whenever debug control is off. It sits on an object that stays active, above or beside the panel,
// and looks at the switch and the keys every frame.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class GameObject;
template <typename T>
class TypeBuilder;
}  // namespace Platform

namespace Tessel::UI {

class DebugPanel : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> panel;
    bool openAtStart = false;

    void Awake() override;
    void Update() override;

    bool IsOpen() const { return _open; }

    static void Describe(Platform::TypeBuilder<DebugPanel>& t);

private:
    void Apply();

    bool _open = false;
};

}  // namespace Tessel::UI
