#pragma once
// GameObjectLevel: a level and experience for one scene object, kept in the integer
// preferences under "CurrentLevelKey" / "CurrentXpKey" followed by the object's name, so
// objects that share a name share their progress. It loads itself at creation and writes
// every change at once; the framework save plays no part.
//
// The threshold of level L is initXp + L * addXpOnLevel. Tuning that makes it 0 or less
// would let AddXp gain levels forever, so such a threshold means "no level-up" and is
// reported once.

#include <string>
#include <vector>

#include "platform/event/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Gameplay {

class IGameObjectLevelListener {
public:
    virtual ~IGameObjectLevelListener() = default;
    virtual void OnLevelChanged(int newLevel) = 0;
    virtual void OnXpChanged(int newXp) = 0;
    // Part of the contract for listeners that want it; the component itself reports
    // level-ups to listeners only as level changes.
    virtual void OnLevelUp(int newLevel) = 0;
};

class GameObjectLevel : public Platform::Component {
public:
    static constexpr const char* CurrentLevelKey = "CurrentLevelKey";
    static constexpr const char* CurrentXpKey = "CurrentXpKey";

    int initLevel = 1;
    // No operation reads these two; a level cap is not defined.
    bool hasMaxLevel = false;
    int maxLevel = 1;
    int initXp = 20;
    int addXpOnLevel = 1;

    Platform::Event<int> OnLevelChanged;
    Platform::Event<int> OnXpChanged;
    Platform::Event<int> OnLevelUp;

    int CurrentLevel() const { return _currentLevel; }
    int CurrentXp() const { return _currentXp; }
    // Experience needed to leave the current level; at the ends of the int range for a level
    // so high (a damaged save) that the product does not fit.
    int MaxXp() const;

    std::string LevelKey() const;
    std::string XpKey() const;

    // Several levels may be gained by one call; a negative amount lowers the experience
    // (possibly below 0) and never the level.
    void AddXp(int xpAmount);
    void Save();

    void Awake() override;
    static void Describe(Platform::TypeBuilder<GameObjectLevel>& t);

private:
    void StoreLevel(int level);
    void StoreXp(int xp);

    std::vector<Platform::Ref<IGameObjectLevelListener>> _gameObjectLevelListeners;
    int _currentLevel = 0;
    int _currentXp = 0;
    bool _warnedThreshold = false;
};

}  // namespace Tessel::Gameplay
