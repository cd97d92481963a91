#include "core/UIManager.h"

#include "platform/scene/Ref.h"

namespace Tessel::Core {

namespace {
Platform::Ref<UIManager>& InstanceRef() {
    static Platform::Ref<UIManager> instance;
    return instance;
}
}  // namespace

PLATFORM_REGISTER_TYPE(UIManager, "UIManager");

UIManager* UIManager::Instance() {
    return InstanceRef().Get();
}

void UIManager::Awake() {
    InstanceRef().Reset(this);
}

void UIManager::OnDestroy() {
    if (InstanceRef().Address() == this)
        InstanceRef().Reset();
}

}  // namespace Tessel::Core
