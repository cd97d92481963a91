#pragma once
// LevelsManager: where the player is in the sequence of levels. It keeps the current
// level index (wraps after the last level, selects the content) and the continues index
// (never wraps, shown to the player), one LevelData per level, and a level the player
// picked from the menu that replaces the current one for a single play.

#include <memory>
#include <string>
#include <vector>

#include "core/events/ModuleContracts.h"
#include "modules/levels/LevelData.h"
#include "platform/scene/Component.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Modules::LevelsSystem {

class LevelsManager : public Platform::Component, public Core::ISetup, public Core::ISave {
public:
    static constexpr const char* CurrentLevelKey = "CurrentLevelKey";
    static constexpr const char* CurrentContinuesLevelKey = "CurrentContinuesLevelKey";

    std::string mainSceneName = "Game";
    std::string levelPrefix = "Level ";
    int levelsCount = 100;
    bool endless = false;
    bool useOneScene = true;

    // Set by Setup; empty again once the module is destroyed.
    static LevelsManager* Instance();

    int CurrentLevelIndex() const { return _currentLevelIndex; }
    int CurrentContinuesLevelIndex() const { return _currentContinuesLevelIndex; }
    bool Endless() const { return endless; }
    bool UseOneScene() const { return useOneScene; }
    const std::string& MainSceneName() const { return mainSceneName; }

    void Setup(Core::TesselManager* tesselManager) override;
    void Save() override;

    // Null in endless mode (no list is kept there).
    const std::vector<std::unique_ptr<LevelData>>* GetAllLevels() const;
    // The level to play: the pending custom level if any, else the current index clamped to
    // the list. In endless mode a fresh record on every call, owned by the module until the
    // next call.
    LevelData* GetCurrentLevel();

    void OpenCustomLevel(LevelData* customLevel);
    // useSlider is accepted for the menu's sake and has no effect.
    void OpenCurrentLevel(bool useSlider);
    // The scene OpenCurrentLevel asks for.
    std::string CurrentLevelSceneName();

    void StartCurrentLevel();
    void EndCurrentLevel();
    void LoseCurrentLevel();
    void WinCurrentLevel(int stars);

    bool HasCustomLevelToOpen() const { return _hasCustomLevelToOpen; }

    void OnDestroy() override;
    static void Describe(Platform::TypeBuilder<LevelsManager>& t);

private:
    void ClearCustomLevel();

    int _currentLevelIndex = 1;
    int _currentContinuesLevelIndex = 1;
    std::vector<std::unique_ptr<LevelData>> _allLevels;
    bool _hasLevelList = false;
    bool _hasCustomLevelToOpen = false;
    LevelData* _customLevelToOpen = nullptr;
    std::unique_ptr<LevelData> _endlessLevel;
};

}  // namespace Tessel::Modules::LevelsSystem
