#pragma once
// DebugPanel: shows its panel (debug buttons and the like) only while the framework's
// debug control is on, and hides it otherwise. It sits on an object that stays active,
// above or beside the panel, and looks at the switch every frame.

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

    void Awake() override;
    void Update() override;

    static void Describe(Platform::TypeBuilder<DebugPanel>& t);

private:
    void Apply();
};

}  // namespace Tessel::UI
