#include "core/TesselTimeManager.h"

#include "platform/app/Engine.h"
#include "platform/scene/Ref.h"

namespace Tessel::Core {

namespace {
Platform::Ref<TesselTimeManager>& InstanceRef() {
    static Platform::Ref<TesselTimeManager> instance;
    return instance;
}
}  // namespace

PLATFORM_REGISTER_TYPE(TesselTimeManager, "TesselTimeManager");

TesselTimeManager* TesselTimeManager::Instance() {
    return InstanceRef().Get();
}

void TesselTimeManager::Setup(TesselManager*) {
    InstanceRef().Reset(this);
}

void TesselTimeManager::SetTimeScale(float newTimeScale) {
    Platform::Engine::Clock().SetTimeScale(newTimeScale);
}

void TesselTimeManager::OnDestroy() {
    if (InstanceRef().Address() == this)
        InstanceRef().Reset();
}

}  // namespace Tessel::Core
