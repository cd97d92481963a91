/*
 * Makes the interface anchor findable: Awake publishes the component in its instance slot and
 * OnDestroy withdraws it.
 */
#include "core/UIManager.h"

#include "platform/scene/InstanceSlot.h"

namespace Tessel::Core {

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
