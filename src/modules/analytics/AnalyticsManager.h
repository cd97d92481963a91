#pragma once
// AnalyticsManager: the one place that observes level progression. It notes the level a
// game starts on and reports that level's start, win and loss as log lines; it sends
// nothing anywhere else.

#include "core/events/GameEvents.h"
#include "core/events/ModuleContracts.h"
#include "modules/levels/LevelData.h"
#include "platform/scene/Component.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Modules::AnalyticsSystem {

class AnalyticsManager : public Platform::Component,
                         public Core::ISetup,
                         public Core::IGameStateListener {
public:
    bool debugMode = true;

    // The level of the game in progress, taken when the game starts; the level progression
    // keeps the record alive after it has moved on.
    const LevelsSystem::LevelData* CurrentLevel() const { return _currentLevel; }

    void Setup(Core::TesselManager* tesselManager) override;
    void OnGameStateChanged(Core::GameState newState, Core::GameState oldState) override;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(Platform::TypeBuilder<AnalyticsManager>& t);

private:
    void Track(const char* line);

    LevelsSystem::LevelData* _currentLevel = nullptr;
};

}  // namespace Tessel::Modules::AnalyticsSystem
