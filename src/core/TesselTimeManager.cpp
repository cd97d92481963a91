#include "core/TesselTimeManager.h"

#include "platform/app/Engine.h"
#include "platform/scene/InstanceSlot.h"

namespace Tessel::Core {

TesselTimeManager* TesselTimeManager::Instance() {
    return Platform::InstanceSlot<TesselTimeManager>::Get();
}

void TesselTimeManager::Setup(TesselManager*) {
    Platform::InstanceSlot<TesselTimeManager>::Set(this);
}

void TesselTimeManager::SetTimeScale(float newTimeScale) {
    Platform::Engine::Clock().SetTimeScale(newTimeScale);
}

void TesselTimeManager::OnDestroy() {
    Platform::InstanceSlot<TesselTimeManager>::Clear(this);
}

}  // namespace Tessel::Core
