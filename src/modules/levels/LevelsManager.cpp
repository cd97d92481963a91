#include "modules/levels/LevelsManager.h"

#include <algorithm>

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

void LevelsManager::Setup(Core::TesselManager*) {
    Platform::InstanceSlot<LevelsManager>::Set(this);
    auto& store = Platform::Engine::Store();
    _currentLevelIndex = store.LoadInt(CurrentLevelKey, 1);
    _currentContinuesLevelIndex = store.LoadInt(CurrentContinuesLevelKey, 1);
    _allLevels.clear();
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
    _allLevels.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i)
        _allLevels.push_back(std::make_unique<LevelData>(levelPrefix + std::to_string(i), i));
    _hasLevelList = true;
}

void LevelsManager::Save() {
    auto& store = Platform::Engine::Store();
    store.SaveInt(CurrentContinuesLevelKey, _currentContinuesLevelIndex);
    store.SaveInt(CurrentLevelKey, _currentLevelIndex);
}

const std::vector<std::unique_ptr<LevelData>>* LevelsManager::GetAllLevels() const {
    return endless || !_hasLevelList ? nullptr : &_allLevels;
}

LevelData* LevelsManager::GetCurrentLevel() {
    if (endless) {
        _endlessLevel = std::make_unique<LevelData>(
            levelPrefix + std::to_string(_currentLevelIndex), _currentLevelIndex);
        return _endlessLevel.get();
    }
    if (_hasCustomLevelToOpen && _customLevelToOpen)
        return _customLevelToOpen;
    if (_allLevels.empty())
        return nullptr;  // not set up yet
    const int last = static_cast<int>(_allLevels.size());
    const int index = std::clamp(_currentLevelIndex, 1, last);
    return _allLevels[static_cast<std::size_t>(index - 1)].get();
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
        ++_currentLevelIndex;
        ++_currentContinuesLevelIndex;
        return;
    }
    if (LevelData* level = GetCurrentLevel())
        level->WinLevel(stars);
    if (!_hasCustomLevelToOpen) {
        ++_currentLevelIndex;
        ++_currentContinuesLevelIndex;
        if (_currentLevelIndex > static_cast<int>(_allLevels.size()))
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
