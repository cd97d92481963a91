#pragma once
// TesselTimeManager: the one writer of the engine's global time scale. Pausing and
// questions that freeze the game go through it, so it sits beneath the framework root.
// It registers as the modules' time-scale control at its set-up.

#include "core/events/ModuleContracts.h"
#include "core/events/TimeScaleControl.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace Tessel::Core {

class TesselTimeManager : public Platform::Component, public ISetup, public ITimeScaleControl {
public:
    static TesselTimeManager* Instance();

    void Setup(TesselManager* tesselManager) override;
    void SetTimeScale(float newTimeScale) override;
    bool IsGamePaused() const override;

    void OnDestroy() override;
};

}  // namespace Tessel::Core
