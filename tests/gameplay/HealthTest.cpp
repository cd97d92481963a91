/*
 * Exercises Health through a fixture that turns its callbacks into one text journal, so a test can
 * compare the order of calls as well as their content. Make builds a target whose event handlers
 * and child listener write to the same journal, then puts it in the active scene. Most tests act
 * on that target and compare return values, health and journal. The landing test at the end steps
 * engine frames instead, to watch a character come down on a collider.
 */
#include "gameplay/Health.h"

#include <string>
#include <vector>

#include "gameplay/Character.h"
#include "gameplay/DamageData.h"
#include "gameplay/IHealthListener.h"
#include "modules/ModulesTestSupport.h"
#include "platform/physics/Collider.h"

using Tessel::Gameplay::Character;
using Tessel::Gameplay::DamageData;
using Tessel::Gameplay::Health;
using Tessel::Gameplay::IHealthListener;

namespace {

using Journal = std::vector<std::string>;

class ListenerComponent : public Platform::Component, public IHealthListener {
public:
    Journal* journal = nullptr;
    void OnDamage(const DamageData& d) override {
        journal->push_back("listener damage " + std::to_string(d.DamageAmount()));
    }
    void OnDie(const DamageData& d) override {
        journal->push_back("listener die " + std::to_string(d.DamageAmount()));
    }
    void OnRevive() override { journal->push_back("listener revive"); }
    void OnHeal(int a) override { journal->push_back("listener heal " + std::to_string(a)); }
};

class HealthTest : public ModulesTest::EngineTest {
protected:
    // Handlers and listener are in place before AddRoot makes the target live, so the journal may
    // already hold set-up entries on return; callers that compare it whole clear it first. The
    // listener sits on a child, which shows that Health also reaches listeners below its own
    // object.
    Health& Make(int initHealth = 100, int maxHealth = 100) {
        auto obj = Platform::GameObject::Create("Target");
        auto& h = obj->AddComponent<Health>();
        h.initHealth = initHealth;
        h.maxHealth = maxHealth;
        auto child = Platform::GameObject::Create("Child");
        child->AddComponent<ListenerComponent>().journal = &journal;
        obj->AddChild(std::move(child));
        h.OnHealthChanged.Add([this](int v) { journal.push_back("health " + std::to_string(v)); });
        h.OnIsAliveChanged.Add(
            [this](bool b) { journal.push_back(b ? "alive true" : "alive false"); });
        h.OnDamage.Add([this](const DamageData& d) {
            journal.push_back("damage " + std::to_string(d.DamageAmount()));
        });
        h.OnDie.Add([this](const DamageData& d) {
            journal.push_back("die " + std::to_string(d.DamageAmount()));
        });
        h.OnRevive.Add([this] { journal.push_back("revive"); });
        h.OnHeal.Add([this](int a) { journal.push_back("heal " + std::to_string(a)); });
        root = &Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(obj));
        return h;
    }

    Journal journal;
    Platform::GameObject* root = nullptr;
};

TEST_F(HealthTest, DamageAndDeathTellEventsAndListenersInTheirOrder) {
    struct Case {
        int start;
        int blow;
        bool result;
        int after;
        Journal calls;
    };
    // Damage answers whether the target is still alive. 20 - 30 stops at 0 and gives false. A blow
    // of 0 leaves 50, so there is no health entry, yet the damage is announced. Events run before
    // listeners on a blow that is survived, but after them on death.
    const Case cases[] = {
        {100, 30, true, 70, {"health 70", "damage 30", "listener damage 30"}},
        {20, 30, false, 0, {"health 0", "alive false", "listener die 30", "die 30"}},
        {50, 0, true, 50, {"damage 0", "listener damage 0"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        Health& h = Make(c.start);
        journal.clear();
        EXPECT_EQ(h.Damage(DamageData(c.blow)), c.result) << c.start << " - " << c.blow;
        EXPECT_EQ(h.CurrentHealth(), c.after);
        EXPECT_EQ(h.IsAlive(), c.after > 0);
        EXPECT_EQ(journal, c.calls) << c.start << " - " << c.blow;
    }
}

TEST_F(HealthTest, TheDeadTakeNoDamageAndNoHealingUntilRevived) {
    Health& h = Make(10);
    EXPECT_FALSE(h.Damage(DamageData(10, root, {1, 2, 3})));
    journal.clear();
    EXPECT_FALSE(h.Damage(DamageData(5)));
    EXPECT_FALSE(h.Heal(50));
    EXPECT_FALSE(h.IsAlive());
    EXPECT_EQ(h.CurrentHealth(), 0);
    EXPECT_TRUE(journal.empty());

    // Revive fills up to the maximum of 100 and does not go back to the initial 10.
    h.Revive();
    EXPECT_EQ(journal, (Journal{"health 100", "alive true", "listener revive", "revive"}));
    EXPECT_TRUE(h.IsAlive());
    EXPECT_EQ(h.CurrentHealth(), 100);
}

TEST_F(HealthTest, HealAtFullHealthStillNotifiesAndAMaximumLoweredClampsOnTheNextHeal) {
    Health& h = Make();
    journal.clear();
    EXPECT_TRUE(h.Heal(10));
    EXPECT_EQ(journal, (Journal{"listener heal 10", "heal 10"}));

    h.Damage(DamageData(20));
    h.SetMaxHealth(50);
    EXPECT_EQ(h.CurrentHealth(), 80);
    journal.clear();
    // 80 + 5 is cut to the new maximum of 50, so this heal lowers health by 30, while the
    // callbacks still report the requested 5.
    EXPECT_TRUE(h.Heal(5));
    EXPECT_EQ(h.CurrentHealth(), 50);
    EXPECT_EQ(journal, (Journal{"health 50", "listener heal 5", "heal 5"}));
}

TEST_F(HealthTest, NegativeAmountsAreRefusedWithAWarning) {
    Health& h = Make(50);
    journal.clear();
    // The refused blow still answers true because the target lives, while the refused heal answers
    // false. Each call logs one warning.
    EXPECT_TRUE(h.Damage(DamageData(-100)));
    EXPECT_FALSE(h.Heal(-100));
    EXPECT_EQ(h.CurrentHealth(), 50);
    EXPECT_TRUE(h.IsAlive());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Warnings(), 2);
}

TEST_F(HealthTest, RatioAndCreation) {
    Health& h = Make(0, 0);
    EXPECT_TRUE(h.IsAlive()) << "alive at creation whatever initHealth is";
    EXPECT_EQ(h.GetHealthRatio(), 0.0f) << "a maximum of 0 answers 0, never NaN";
    Health& half = Make(25, 50);
    EXPECT_FLOAT_EQ(half.GetHealthRatio(), 0.5f);
}

TEST_F(HealthTest, AListenerAddedAfterCreationIsNeverTold) {
    Health& h = Make();
    Journal late;
    root->AddComponent<ListenerComponent>().journal = &late;
    h.Damage(DamageData(10));
    EXPECT_TRUE(late.empty());
    // The child listener from Make was told, so the blow itself did get through.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "listener damage 10"), journal.end());
}

class LandingCharacter : public Character {
public:
    int lands = 0;
    // Starts as true so that a false seen later can only have been set by Land.
    bool groundedDuringLand = true;
    void Land() override {
        ++lands;
        groundedDuringLand = IsGrounded();
        Character::Land();
    }
};

TEST_F(HealthTest, ACharacterStartingOnTheGroundLandsInItsFirstFrame) {
    auto ground = Platform::GameObject::Create("Ground");
    ground->SetLayer(3);
    ground->AddComponent<Platform::BoxCollider>().SetSize({10, 1, 10});
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(ground));

    auto obj = Platform::GameObject::Create("Walker");
    auto& health = obj->AddComponent<Health>();
    auto& c = obj->AddComponent<LandingCharacter>();
    c.groundLayer = Platform::LayerMask::Of(3);
    Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(obj));
    EXPECT_EQ(c.GetHealth(), &health);

    Step();
    EXPECT_EQ(c.lands, 1);
    EXPECT_FALSE(c.groundedDuringLand) << "Land runs before the flag changes";
    EXPECT_TRUE(c.IsGrounded());
    EXPECT_TRUE(log.Contains("Land", Platform::LogLevel::Info));
    Step(3);
    EXPECT_EQ(c.lands, 1);

    // The mask no longer matches the ground's layer 3, so the character stops being grounded
    // without having moved, and that change must not count as a landing.
    c.groundLayer = Platform::LayerMask::Of(4);
    Step();
    EXPECT_FALSE(c.IsGrounded());
    EXPECT_EQ(c.lands, 1);
}

}  // namespace
