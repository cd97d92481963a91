#include "gameplay/GameObjectLevel.h"

#include <algorithm>
#include <limits>

#include "platform/app/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/store/Store.h"

namespace Tessel::Gameplay {

void GameObjectLevel::Describe(Platform::TypeBuilder<GameObjectLevel>& t) {
    t.Field("initLevel", &GameObjectLevel::initLevel)
        .Field("hasMaxLevel", &GameObjectLevel::hasMaxLevel)
        .Field("maxLevel", &GameObjectLevel::maxLevel)
        .Field("initXp", &GameObjectLevel::initXp)
        .Field("addXpOnLevel", &GameObjectLevel::addXpOnLevel);
}

int GameObjectLevel::MaxXp() const {
    const long long threshold = initXp + static_cast<long long>(_currentLevel) * addXpOnLevel;
    return static_cast<int>(std::clamp<long long>(threshold, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

std::string GameObjectLevel::LevelKey() const {
    return CurrentLevelKey + GetGameObject().Name();
}

std::string GameObjectLevel::XpKey() const {
    return CurrentXpKey + GetGameObject().Name();
}

namespace {

// Depth first, the object itself first. Activity is judged by the flags rather than by
// activeInHierarchy: while this object wakes, the engine has not yet marked its children
// active, though they are about to be.
void CollectListeners(const Platform::GameObject& object,
                      std::vector<Platform::Ref<IGameObjectLevelListener>>& out) {
    if (!object.ActiveSelf())
        return;
    for (const auto& c : object.Components()) {
        if (!c->Enabled() || !c->IsAlive())
            continue;
        if (auto* l = dynamic_cast<IGameObjectLevelListener*>(c.get()))
            out.emplace_back(l);
    }
    for (const auto& child : object.Children())
        CollectListeners(*child, out);
}

}  // namespace

void GameObjectLevel::Awake() {
    _gameObjectLevelListeners.clear();
    CollectListeners(GetGameObject(), _gameObjectLevelListeners);
    auto& store = Platform::Engine::Store();
    StoreLevel(store.GetPrefInt(LevelKey(), initLevel));
    StoreXp(store.GetPrefInt(XpKey(), 0));
}

void GameObjectLevel::StoreLevel(int level) {
    if (level == _currentLevel)
        return;
    _currentLevel = level;
    OnLevelChanged.Invoke(level);
    for (auto& l : _gameObjectLevelListeners) {
        if (IGameObjectLevelListener* p = l.Get())
            p->OnLevelChanged(level);
    }
    Platform::Engine::Store().SetPrefInt(LevelKey(), level);
}

void GameObjectLevel::StoreXp(int xp) {
    if (xp == _currentXp)
        return;
    _currentXp = xp;
    OnXpChanged.Invoke(xp);
    for (auto& l : _gameObjectLevelListeners) {
        if (IGameObjectLevelListener* p = l.Get())
            p->OnXpChanged(xp);
    }
    Platform::Engine::Store().SetPrefInt(XpKey(), xp);
}

void GameObjectLevel::AddXp(int xpAmount) {
    // Every level gained is written at once; one pass makes a call that gains many levels
    // one transaction instead of one per level.
    auto pass = Platform::Engine::Store().BeginSavePass();
    // Wide, so a large grant cannot overflow before the thresholds are taken off.
    long long x = static_cast<long long>(_currentXp) + xpAmount;
    for (;;) {
        const int threshold = MaxXp();
        if (threshold <= 0) {
            if (!_warnedThreshold) {
                _warnedThreshold = true;
                Platform::Log::Warning(
                    "GameObjectLevel on {}: level-up threshold {} at level {} is not positive "
                    "(initXp {}, addXpOnLevel {}); no level is gained",
                    GetGameObject().Name(), threshold, _currentLevel, initXp, addXpOnLevel);
            }
            break;
        }
        // The top of the int range (only a damaged save gets there) is the last level: the
        // experience keeps what it can hold instead of the level wrapping negative.
        if (x < threshold || _currentLevel == std::numeric_limits<int>::max())
            break;
        StoreLevel(_currentLevel + 1);
        x -= threshold;
        OnLevelUp.Invoke(_currentLevel);
    }
    StoreXp(static_cast<int>(std::clamp<long long>(x, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max())));
}

void GameObjectLevel::Save() {
    auto& store = Platform::Engine::Store();
    store.SetPrefInt(LevelKey(), _currentLevel);
    store.SetPrefInt(XpKey(), _currentXp);
}

}  // namespace Tessel::Gameplay
