#include "core/UIManager.h"

#include "platform/scene/InstanceSlot.h"

namespace Tessel::Core {

PLATFORM_REGISTER_TYPE(UIManager, "UIManager");

UIManager* UIManager::Instance() {
    return Platform::InstanceSlot<UIManager>::Get();
}

void UIManager::Awake() {
    Platform::InstanceSlot<UIManager>::Set(this);
}

void UIManager::OnDestroy() {
    Platform::InstanceSlot<UIManager>::Clear(this);
}

}  // namespace Tessel::Core
