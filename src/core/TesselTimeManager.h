#pragma once
// TesselTimeManager: the one writer of the engine's global time scale. Pausing and
// questions that freeze the game go through it, so it sits beneath the framework root.

#include "core/events/ModuleContracts.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace Tessel::Core {

class TesselTimeManager : public Platform::Component, public ISetup {
public:
    static TesselTimeManager* Instance();

    void Setup(TesselManager* tesselManager) override;
    void SetTimeScale(float newTimeScale);

    void OnDestroy() override;
};

}  // namespace Tessel::Core
