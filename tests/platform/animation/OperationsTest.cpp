// Calling named operations on the components of an object or its subtree through the
// type registry: who receives, in what order, and calls that change the tree meanwhile.
#include <gtest/gtest.h>

#include "platform/animation/AnimationTestTypes.h"
#include "platform/app/Engine.h"
#include "platform/scene/Operations.h"
#include "platform/scene/Scene.h"

using namespace Platform;
using AnimationTest::Calls;

namespace {

// A base with an operation, a derived type that overrides it and adds one.
class Mourner : public Component {
public:
    std::string name = "mourner";
    virtual void OnDie() { Calls().push_back(name + " mourns"); }
    static void Describe(TypeBuilder<Mourner>& t) { t.Operation("OnDie", &Mourner::OnDie); }
};

class Heir : public Mourner {
public:
    void OnDie() override { Calls().push_back(name + " inherits"); }
    // Changes the object under the call: a new receiver on it, and itself destroyed.
    void Bury() {
        Calls().push_back(name + " buries");
        GetGameObject().AddComponent<Mourner>().name = "late";
        Destroy(this);
    }
    static void Describe(TypeBuilder<Heir>& t) { t.Base<Mourner>().Operation("Bury", &Heir::Bury); }
};

class OperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool registered = [] {
            TypeRegistry::Global().Register<Mourner>("TestMourner");
            TypeRegistry::Global().Register<Heir>("TestHeir");
            return true;
        }();
        (void)registered;
        AnimationTest::Register();
        Calls().clear();
    }
    Engine engine{EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    Scene& scene = Engine::Scenes().CreateScene("Test");
};

TEST_F(OperationsTest, ReachesEveryComponentWithTheOperationInTreeOrder) {
    GameObject& enemy = scene.CreateObject("Enemy");
    enemy.AddComponent<Mourner>().name = "enemy";
    enemy.AddComponent<AnimationTest::Glow>();  // no such operation: skipped
    GameObject& gun = enemy.AddChild(GameObject::Create("Gun"));
    gun.AddComponent<Heir>().name = "gun";
    GameObject& hidden = enemy.AddChild(GameObject::Create("Hidden"));
    hidden.AddComponent<Mourner>().name = "hidden";
    hidden.SetActive(false);
    GameObject& marker = enemy.AddChild(GameObject::Create("Marker"));
    Mourner& off = marker.AddComponent<Mourner>();
    off.name = "marker";
    off.SetEnabled(false);

    EXPECT_EQ(CallOperationInChildren(enemy, "OnDie"), 3);
    // Virtual dispatch through the base's registration; components switched off receive
    // it, objects that are inactive do not.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"enemy mourns", "gun inherits", "marker mourns"}));

    Calls().clear();
    EXPECT_EQ(CallOperation(enemy, "OnDie"), 1) << "the object alone, not its children";
    EXPECT_EQ(CallOperation(enemy, "Nothing"), 0);
    EXPECT_TRUE(OperationExists("Bury"));
    EXPECT_FALSE(OperationExists("Nothing"));
}

TEST_F(OperationsTest, ReceiversAreGatheredBeforeTheFirstCall) {
    GameObject& gun = scene.CreateObject("Gun");
    gun.AddComponent<Heir>().name = "gun";
    gun.AddComponent<Heir>().name = "spare";
    // Each adds a receiver ("late") that this call does not reach; destroyed at the end of
    // the frame, "gun" is still there for "spare"'s turn.
    EXPECT_EQ(CallOperation(gun, "Bury"), 2);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"gun buries", "spare buries"}));
    Calls().clear();
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(CallOperation(gun, "OnDie"), 2);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"late mourns", "late mourns"}));
}

}  // namespace
