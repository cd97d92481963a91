/*
 * Passes time scale changes to the engine's clock and answers pause questions from the current
 * GameManager. Setup makes it reachable both through Instance() and as the registered time-scale
 * control, and OnDestroy withdraws both.
 */
#include "core/TesselTimeManager.h"

#include "core/GameManager.h"
#include "platform/app/Engine.h"
#include "platform/scene/InstanceSlot.h"

namespace Tessel::Core {

TesselTimeManager* TesselTimeManager::Instance() {
    return Platform::InstanceSlot<TesselTimeManager>::Get();
}

void TesselTimeManager::Setup(TesselManager*) {
    Platform::InstanceSlot<TesselTimeManager>::Set(this);
    ITimeScaleControl::Register(Platform::Ref<ITimeScaleControl>(this));
}

void TesselTimeManager::SetTimeScale(float newTimeScale) {
    Platform::Engine::Clock().SetTimeScale(newTimeScale);
}

bool TesselTimeManager::IsGamePaused() const {
    // A scene without a GameManager counts as not paused.
    GameManager* game = GameManager::Instance();
    return game && game->IsPaused();
}

void TesselTimeManager::OnDestroy() {
    Platform::InstanceSlot<TesselTimeManager>::Clear(this);
    ITimeScaleControl::Unregister(this);
}

}  // namespace Tessel::Core
