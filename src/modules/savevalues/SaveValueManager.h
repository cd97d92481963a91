#pragma once
// SaveValueManager: the framework module that loads every saved value at set-up and
// writes the changed ones at every framework save, in list order.

#include <vector>

#include "core/events/ModuleContracts.h"
#include "modules/savevalues/SaveValues.h"
#include "platform/scene/Component.h"

namespace Tessel::Modules::SaveValueSystem {

class SaveValueManager : public Platform::Component, public Core::ISetup, public Core::ISave {
public:
    std::vector<BaseSaveValue*> saveValues;

    void Setup(Core::TesselManager* tesselManager) override;
    void Save() override;

    static void Describe(Platform::TypeBuilder<SaveValueManager>& t);
};

}  // namespace Tessel::Modules::SaveValueSystem
