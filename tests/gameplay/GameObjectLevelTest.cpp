/*
 * Checks how GameObjectLevel turns experience into levels, announces changes and keeps both values
 * in the preference store under keys that end in the object's name. Make builds an object with its
 * tuning, an event handler and a listening child, and adds it to the active scene last; by then
 * the component has what it needs to load and announce its values. The tests then grant experience
 * and compare the component, the recorded calls and the store. The threshold of a level is initXp
 * + level * addXpOnLevel, so 20 + level with the default tuning.
 */
#include "gameplay/GameObjectLevel.h"

#include <limits>
#include <vector>

#include "modules/ModulesTestSupport.h"

using Tessel::Gameplay::GameObjectLevel;
using Tessel::Gameplay::IGameObjectLevelListener;

namespace {

// All three callbacks write to one list, so a test can compare the order between different kinds
// of calls and not only their number.
class ListenerComponent : public Platform::Component, public IGameObjectLevelListener {
public:
    std::vector<std::string> calls;
    void OnLevelChanged(int v) override { calls.push_back("level " + std::to_string(v)); }
    void OnXpChanged(int v) override { calls.push_back("xp " + std::to_string(v)); }
    void OnLevelUp(int v) override { calls.push_back("up " + std::to_string(v)); }
};

// The defaults give thresholds of 21, 22 and 23 for levels 1 to 3. Tests name only the fields they
// change.
struct Tuning {
    int initLevel = 1;
    int initXp = 20;
    int addXpOnLevel = 1;
};

class GameObjectLevelTest : public ModulesTest::EngineTest {
protected:
    // Tuning, handler and child are all in place before AddRoot, because the component reads its
    // start values and calls its listeners as it comes to life in the scene. Each call points
    // listener at the newest object's child, while levelUps collects from all objects of the test.
    GameObjectLevel& Make(const std::string& name, Tuning t = {}) {
        auto obj = Platform::GameObject::Create(name);
        auto& level = obj->AddComponent<GameObjectLevel>();
        level.initLevel = t.initLevel;
        level.initXp = t.initXp;
        level.addXpOnLevel = t.addXpOnLevel;
        level.OnLevelUp.Add([this](int v) { levelUps.push_back(v); });
        auto child = Platform::GameObject::Create("Child");
        listener = &child->AddComponent<ListenerComponent>();
        obj->AddChild(std::move(child));
        Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(obj));
        return level;
    }
    // The fallback -99 shows that a key was never written, which a fallback of 0 could not tell
    // apart from a stored 0.
    int Pref(const std::string& key) { return Platform::Engine::Store().GetPrefInt(key, -99); }

    std::vector<int> levelUps;
    ListenerComponent* listener = nullptr;
};

TEST_F(GameObjectLevelTest, SeventyXpFromLevelOnePassesThreeThresholds) {
    GameObjectLevel& l = Make("Hero");
    EXPECT_EQ(l.CurrentLevel(), 1);
    EXPECT_EQ(l.CurrentXp(), 0);
    EXPECT_EQ(l.MaxXp(), 21);
    // Drops the announcement made at creation, so that only the calls caused by AddXp are
    // compared.
    listener->calls.clear();

    // The grant passes three thresholds and leaves 70 - 66 = 4, below the 24 that level 4 asks
    // for. The experience is announced once, after the last level, and not for each level passed.
    l.AddXp(70);  // 21 + 22 + 23 = 66
    EXPECT_EQ(l.CurrentLevel(), 4);
    EXPECT_EQ(l.CurrentXp(), 4);
    EXPECT_EQ(levelUps, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"level 2", "level 3", "level 4", "xp 4"}))
        << "listeners hear level-ups only as level changes";
    EXPECT_EQ(Pref("CurrentLevelKeyHero"), 4);
    EXPECT_EQ(Pref("CurrentXpKeyHero"), 4);
}

TEST_F(GameObjectLevelTest, JustBelowTheThresholdStaysOnTheLevel) {
    GameObjectLevel& l = Make("Hero");
    l.AddXp(20);
    EXPECT_EQ(l.CurrentLevel(), 1);
    EXPECT_EQ(l.CurrentXp(), 20);
    EXPECT_TRUE(levelUps.empty());
    // Experience may go below zero, here 20 - 25 = -5, and the level does not drop with it.
    l.AddXp(-25);
    EXPECT_EQ(l.CurrentLevel(), 1);
    EXPECT_EQ(l.CurrentXp(), -5);
}

TEST_F(GameObjectLevelTest, CreationLoadsAndAnnouncesStoredValuesAndWritesTheDefaultLevelBack) {
    // The values must be in the store before Make, since they are read when the object enters the
    // scene.
    Platform::Engine::Store().SetPrefInt("CurrentLevelKeyVeteran", 6);
    Platform::Engine::Store().SetPrefInt("CurrentXpKeyVeteran", 3);
    GameObjectLevel& vet = Make("Veteran");
    EXPECT_EQ(vet.CurrentLevel(), 6);
    EXPECT_EQ(vet.CurrentXp(), 3);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"level 6", "xp 3"}));

    GameObjectLevel& rookie = Make("Rookie", {.initLevel = 2});
    EXPECT_EQ(rookie.CurrentLevel(), 2);
    EXPECT_EQ(Pref("CurrentLevelKeyRookie"), 2);
    EXPECT_EQ(Pref("CurrentXpKeyRookie"), -99) << "an experience of 0 is not a change";
    // Make has moved listener on to the rookie's child, so this list holds nothing from the
    // veteran.
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"level 2"}));
}

TEST_F(GameObjectLevelTest, ObjectsWithDifferentNamesKeepTheirOwnProgress) {
    GameObjectLevel& a = Make("A");
    GameObjectLevel& b = Make("B");
    // Exactly the threshold of 21 is enough for a level. The new level is stored at once, without
    // a call to Save, which is how the second object named "A" can find it.
    a.AddXp(21);
    EXPECT_EQ(a.CurrentLevel(), 2);
    EXPECT_EQ(b.CurrentLevel(), 1);
    GameObjectLevel& a2 = Make("A");
    EXPECT_EQ(a2.CurrentLevel(), 2) << "a shared name shares the stored level";
    GameObjectLevel& renamed = Make("A renamed", {.initLevel = 3});
    EXPECT_EQ(renamed.CurrentLevel(), 3) << "a new name starts from initLevel";
}

struct BadThreshold {
    Tuning tuning;
    int expectedLevel;
};

// The level must stop rising once its threshold is 0 or less, as a grant would otherwise pass it
// without end. The thresholds are 0 in the first case and -5 + 1 = -4 in the second. The third
// runs 6, 4, 2, 0: the first grant spends 12, reaches level 4 and stays there.
TEST_F(GameObjectLevelTest, ANonPositiveThresholdGainsNoLevelAndWarnsOnce) {
    const BadThreshold cases[] = {
        {{.initLevel = 1, .initXp = 0, .addXpOnLevel = 0}, 1},
        {{.initLevel = 1, .initXp = -5, .addXpOnLevel = 1}, 1},
        // Positive at first, shrinking with every level until it reaches 0 at level 4.
        {{.initLevel = 1, .initXp = 8, .addXpOnLevel = -2}, 4},
    };
    int i = 0;
    for (const auto& c : cases) {
        log.Clear();
        // Each case gets a name of its own, because a repeated one would load the progress stored
        // by the case before. The log is cleared as well, so the single warning covers both grants
        // of this case only.
        GameObjectLevel& l = Make("Bad" + std::to_string(i++), c.tuning);
        l.AddXp(100);
        l.AddXp(100);
        EXPECT_EQ(l.CurrentLevel(), c.expectedLevel) << "initXp " << c.tuning.initXp;
        EXPECT_EQ(Warnings(), 1);
    }
}

TEST_F(GameObjectLevelTest, SaveWritesBothValues) {
    GameObjectLevel& l = Make("Saver");
    l.AddXp(5);
    // The stored value is overwritten behind the component's back, so the 5 read below can only
    // have been written by Save.
    Platform::Engine::Store().SetPrefInt("CurrentXpKeySaver", 0);
    l.Save();
    EXPECT_EQ(Pref("CurrentXpKeySaver"), 5);
    EXPECT_EQ(Pref("CurrentLevelKeySaver"), 1);
}

// The search covers the object itself as well as its children. It leaves out a listener on an
// inactive object and a disabled listener on an active one; both are switched off before the
// object enters the scene.
TEST_F(GameObjectLevelTest, OnlyActiveListenersAreCollected) {
    auto obj = Platform::GameObject::Create("Lamp");
    obj->AddComponent<GameObjectLevel>();
    auto& own = obj->AddComponent<ListenerComponent>();
    auto hidden = Platform::GameObject::Create("Hidden");
    hidden->SetActive(false);
    auto& inHidden = hidden->AddComponent<ListenerComponent>();
    auto off = Platform::GameObject::Create("Off");
    auto& disabled = off->AddComponent<ListenerComponent>();
    disabled.SetEnabled(false);
    obj->AddChild(std::move(hidden));
    obj->AddChild(std::move(off));
    Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(obj));

    EXPECT_EQ(own.calls, std::vector<std::string>{"level 1"});
    EXPECT_TRUE(inHidden.calls.empty());
    EXPECT_TRUE(disabled.calls.empty());
}

TEST_F(GameObjectLevelTest, HugeGrantsGainManyLevelsAndKeepTheRemainderBelowTheThreshold) {
    GameObjectLevel& l = Make("Hoard");
    l.AddXp(std::numeric_limits<int>::max());
    // The second grant comes on top of whatever the first one left, so the sum may not fit in an
    // int and must not wrap.
    l.AddXp(std::numeric_limits<int>::max());
    // Every point is accounted for: the thresholds of the levels left (20 + level, from
    // level 1) plus what remains add up to the two grants.
    const long long left = l.CurrentLevel() - 1;
    // The sum of 20 + k for k from 1 to left. For three levels it is 60 + 6 = 66, the same as 21 +
    // 22 + 23. It is worked out in long long because two full grants exceed an int.
    const long long spent = 20 * left + left * (left + 1) / 2;
    EXPECT_EQ(spent + l.CurrentXp(), 2LL * std::numeric_limits<int>::max());
    EXPECT_GE(l.CurrentXp(), 0);
    EXPECT_LT(l.CurrentXp(), l.MaxXp());
    EXPECT_EQ(Pref("CurrentLevelKeyHoard"), l.CurrentLevel());
    EXPECT_EQ(static_cast<int>(levelUps.size()), l.CurrentLevel() - 1);
}

// A damaged save can hold the highest level there is: its threshold must not wrap into a
// negative one, and a level-up must not wrap the level.
TEST_F(GameObjectLevelTest, AStoredLevelAtTheTopOfTheRangeNeitherWrapsNorLosesItsThreshold) {
    constexpr int kMax = std::numeric_limits<int>::max();
    Platform::Engine::Store().SetPrefInt("CurrentLevelKeyTop", kMax);
    GameObjectLevel& l = Make("Top");
    // The plain sum of 20 and the level would not fit in an int, so the threshold is held at the
    // largest int.
    EXPECT_EQ(l.MaxXp(), kMax);
    // This grant alone reaches the threshold, yet there is no higher level to move to. The
    // experience is kept instead of spent, and the second grant cannot raise it any further.
    l.AddXp(kMax);
    l.AddXp(kMax);
    EXPECT_EQ(l.CurrentLevel(), kMax);
    EXPECT_EQ(l.CurrentXp(), kMax) << "the experience holds what an int can";
    EXPECT_TRUE(levelUps.empty());
    EXPECT_EQ(Warnings(), 0) << "the threshold stayed positive";
    EXPECT_EQ(Pref("CurrentLevelKeyTop"), kMax);
}

}  // namespace
