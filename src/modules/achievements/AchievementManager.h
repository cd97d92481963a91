#pragma once
// AchievementManager: the framework module that loads and saves the achievements and
// announces every completion.

#include <vector>

#include "core/events/ModuleContracts.h"
#include "modules/achievements/Achievement.h"
#include "platform/event/Event.h"
#include "platform/scene/Component.h"

namespace Tessel::Modules::AchievementSystem {

class AchievementManager : public Platform::Component, public Core::ISetup, public Core::ISave {
public:
    std::vector<Achievement*> allAchievements;

    Platform::Event<Achievement*> OnAnyAchievementCompleted;

    // Set by Setup; empty again once the module is destroyed.
    static AchievementManager* Instance();

    void Setup(Core::TesselManager* tesselManager) override;
    void Save() override;
    // Called by an achievement when it completes.
    void OnAchievementCompleted(Achievement* achievement);

    void OnDestroy() override;
    static void Describe(Platform::TypeBuilder<AchievementManager>& t);
};

}  // namespace Tessel::Modules::AchievementSystem
