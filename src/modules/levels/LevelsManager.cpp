#include "modules/levels/LevelsManager.h"

#include <algorithm>
#include <limits>

#include "modules/sceneloader/SceneLoader.h"
#include "platform/app/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/InstanceSlot.h"
#include "platform/store/Store.h"

namespace Tessel::Modules::LevelsSystem {

LevelsManager* LevelsManager::Instance() {
    return Platform::InstanceSlot<LevelsManager>::Get();
}

void LevelsManager::Describe(Platform::TypeBuilder<LevelsManager>& t) {
    t.Field("mainSceneName", &LevelsManager::mainSceneName)
        .Field("levelPrefix", &LevelsManager::levelPrefix)
        .Field("levelsCount", &LevelsManager::levelsCount)
        .Field("endless", &LevelsManager::endless)
        .Field("useOneScene", &LevelsManager::useOneScene);
}

namespace {

// A damaged or hand-edited save can hold any number; the running number only counts up,
// so the next win must not wrap it into a negative one.
int NextIndex(int index) {
    return index < std::numeric_limits<int>::max() ? index + 1 : index;
}

}  // namespace

LevelData* LevelList::Record(int levelIndex) const {
    std::unique_ptr<LevelData>& record = _records[levelIndex];
    if (!record)
        record = std::make_unique<LevelData>(_prefix + std::to_string(levelIndex), levelIndex);
    return record.get();
}

void LevelsManager::Setup(Core::TesselManager*) {
    Platform::InstanceSlot<LevelsManager>::Set(this);
    auto& store = Platform::Engine::Store();
    // The current index is kept as stored even when out of range (play clamps it, the next
    // win puts it back); the running number starts at 1 whatever the save says.
    _currentLevelIndex = store.LoadInt(CurrentLevelKey, 1);
    _currentContinuesLevelIndex = std::max(1, store.LoadInt(CurrentContinuesLevelKey, 1));
    _allLevels._prefix = levelPrefix;
    _hasLevelList = false;
    ClearCustomLevel();
    if (endless)
        return;
    // A level count below 1 would leave no level to play or clamp to; one level keeps
    // every operation meaningful.
    int count = levelsCount;
    if (count < 1) {
        Platform::Log::Warning("LevelsManager: levelsCount {} is below 1, using 1 level", count);
        count = 1;
    }
    _allLevels._count = count;
    _hasLevelList = true;
}

void LevelsManager::Save() {
    auto& store = Platform::Engine::Store();
    store.SaveInt(CurrentContinuesLevelKey, _currentContinuesLevelIndex);
    store.SaveInt(CurrentLevelKey, _currentLevelIndex);
}

const LevelList* LevelsManager::GetAllLevels() const {
    return endless || !_hasLevelList ? nullptr : &_allLevels;
}

LevelData* LevelsManager::GetCurrentLevel() {
    if (endless)
        return _allLevels.Record(_currentLevelIndex);
    if (_hasCustomLevelToOpen && _customLevelToOpen)
        return _customLevelToOpen;
    if (!_hasLevelList)
        return nullptr;  // not set up yet
    return _allLevels.Record(std::clamp(_currentLevelIndex, 1, _allLevels._count));
}

void LevelsManager::OpenCustomLevel(LevelData* customLevel) {
    if (endless)
        return;
    ClearCustomLevel();
    if (customLevel && customLevel != GetCurrentLevel()) {
        _hasCustomLevelToOpen = true;
        _customLevelToOpen = customLevel;
    }
    OpenCurrentLevel(false);
}

std::string LevelsManager::CurrentLevelSceneName() {
    if (useOneScene)
        return mainSceneName;
    LevelData* level = GetCurrentLevel();
    return level ? level->LevelName() : mainSceneName;
}

void LevelsManager::OpenCurrentLevel(bool) {
    const std::string scene = CurrentLevelSceneName();
    if (auto* loader = SceneLoaderSystem::SceneLoader::Instance()) {
        loader->LoadScene(scene);
        return;
    }
    // Without the framework's loader (a scene run on its own) the level still opens,
    // only without the covering transition.
    Platform::Log::Warning("LevelsManager: no SceneLoader; loading \"{}\" directly", scene);
    Platform::Engine::Scenes().LoadSceneAsync(scene);
}

void LevelsManager::StartCurrentLevel() {
    if (LevelData* level = GetCurrentLevel())
        level->StartLevel();
}

void LevelsManager::LoseCurrentLevel() {
    if (LevelData* level = GetCurrentLevel())
        level->LoseLevel();
    ClearCustomLevel();
}

void LevelsManager::EndCurrentLevel() {
    if (LevelData* level = GetCurrentLevel())
        level->EndLevel();
    ClearCustomLevel();
}

void LevelsManager::WinCurrentLevel(int stars) {
    if (endless) {
        _currentLevelIndex = NextIndex(_currentLevelIndex);
        _currentContinuesLevelIndex = NextIndex(_currentContinuesLevelIndex);
        return;
    }
    if (LevelData* level = GetCurrentLevel())
        level->WinLevel(stars);
    if (!_hasCustomLevelToOpen) {
        _currentLevelIndex = NextIndex(_currentLevelIndex);
        _currentContinuesLevelIndex = NextIndex(_currentContinuesLevelIndex);
        if (_currentLevelIndex > _allLevels._count)
            _currentLevelIndex = 1;
    }
    ClearCustomLevel();
}

void LevelsManager::ClearCustomLevel() {
    _hasCustomLevelToOpen = false;
    _customLevelToOpen = nullptr;
}

void LevelsManager::OnDestroy() {
    Platform::InstanceSlot<LevelsManager>::Clear(this);
}

}  // namespace Tessel::Modules::LevelsSystem
