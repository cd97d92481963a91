#pragma once
// LevelsManager: where the player is in the sequence of levels. It keeps the current
// level index (wraps after the last level, selects the content) and the continues index
// (never wraps, shown to the player), one LevelData per level (made when first asked for),
// and a level the player picked from the menu that replaces the current one for a single
// play.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/events/ModuleContracts.h"
#include "modules/levels/LevelData.h"
#include "platform/scene/Component.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Modules::LevelsSystem {

// The records of the level sequence, as the menu reads them: `size()` levels in order. A
// record is made the first time it is read and then kept as long as the module lives:
// callers hold on to the record they were given (the progression log keeps the level a game
// started on across the win that moves past it), and a sequence of any length costs nothing
// until its levels are looked at.
class LevelList {
public:
    std::size_t size() const { return static_cast<std::size_t>(_count); }
    // The level at `position` (0-based), whose LevelIndex is position + 1.
    LevelData* operator[](std::size_t position) const {
        return Record(static_cast<int>(position) + 1);
    }

private:
    friend class LevelsManager;
    // The same record for one index every time; its stars are read when it is made. A record
    // keeps the name it was made with.
    LevelData* Record(int levelIndex) const;

    std::string _prefix;
    int _count = 0;
    mutable std::unordered_map<int, std::unique_ptr<LevelData>> _records;
};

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

    // Null in endless mode (there is no list there) and before Setup.
    const LevelList* GetAllLevels() const;
    // The level to play: the pending custom level if any, else the current index clamped to
    // the list; in endless mode the record of the current index. Records stay valid for the
    // module's life.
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
    LevelList _allLevels;  // also holds the records of endless mode
    bool _hasLevelList = false;
    bool _hasCustomLevelToOpen = false;
    LevelData* _customLevelToOpen = nullptr;
};

}  // namespace Tessel::Modules::LevelsSystem
