// The life cycle of components: the order of the hooks, which pass calls which
// component, and what enabling, disabling, creating and destroying during a pass do.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "SceneTestSupport.h"
#include "platform/app/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Scene.h"

using namespace Platform;
using SceneTest::CallLog;
using SceneTest::Recorder;

namespace {

using SceneFixture = SceneTest::SceneFixture;

// Creates a new recorded object during its first Update.
class Spawner : public Component {
public:
    CallLog* log = nullptr;
    void Update() override {
        if (spawned)
            return;
        spawned = true;
        log->push_back("spawner.Update");
        auto child = GameObject::Create("late");
        auto& r = child->AddComponent<Recorder>();
        r.label = "late";
        r.log = log;
        GetGameObject().GetScene()->AddRoot(std::move(child));
    }
    bool spawned = false;
};

// Holds references for the copy tests.
class Linker : public Component {
public:
    Ref<GameObject> object;
    Ref<Recorder> recorder;
    std::vector<Ref<GameObject>> many;
    int number = 0;
    static void Describe(TypeBuilder<Linker>& t) {
        t.Field("object", &Linker::object)
            .Field("recorder", &Linker::recorder)
            .Field("many", &Linker::many)
            .Field("number", &Linker::number);
    }
};

TEST_F(SceneFixture, HooksRunInEngineOrder) {
    auto tree = GameObject::Create("a");
    Add(*tree, "a");
    scene.AddRoot(std::move(tree));
    Step();
    CallLog expected{"a.Awake",       "a.OnEnable", "a.Start",
                     "a.FixedUpdate", "a.Update",   "a.LateUpdate"};
    EXPECT_EQ(calls, expected);
    calls.clear();
    Destroy(scene.Find("a"));
    EXPECT_TRUE(calls.empty()) << "destruction is deferred to the end of the frame";
    Step();
    expected = {"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(calls, expected);
}

TEST_F(SceneFixture, ObjectCreatedDuringUpdateStartsNextFrame) {
    scene.CreateObject("spawner").AddComponent<Spawner>().log = &calls;
    Step();
    CallLog expected{"spawner.Update", "late.Awake", "late.OnEnable"};
    EXPECT_EQ(calls, expected);
    calls.clear();
    Step();
    expected = {"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"};
    EXPECT_EQ(calls, expected);
}

TEST_F(SceneFixture, DormantTreeWakesWhenItJoinsTheScene) {
    auto tree = GameObject::Create("root");
    Add(*tree, "root");
    auto child = GameObject::Create("child");
    Add(*child, "child");
    tree->AddChild(std::move(child));
    EXPECT_TRUE(calls.empty());
    scene.AddRoot(std::move(tree));
    CallLog expected{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"};
    EXPECT_EQ(calls, expected);
}

TEST_F(SceneFixture, AwakeWaitsForFirstActivation) {
    auto tree = GameObject::Create("sleeper");
    tree->SetActive(false);
    Add(*tree, "s");
    auto& s = scene.AddRoot(std::move(tree));
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(s.GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(s.GetComponentInChildren<Recorder>(false), nullptr);
    s.SetActive(true);
    EXPECT_EQ(calls, (CallLog{"s.Awake", "s.OnEnable"}));
}

TEST_F(SceneFixture, DisabledComponentSkipsHooksUntilEnabled) {
    auto& o = scene.CreateObject("o");
    auto& r = Add(o, "r");
    r.SetEnabled(false);
    calls.clear();
    Step();
    EXPECT_TRUE(calls.empty());
    r.SetEnabled(true);
    Step();
    CallLog expected{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"};
    EXPECT_EQ(calls, expected);
}

TEST_F(SceneFixture, WeakHandlesReadEmptyAfterDestruction) {
    auto& o = scene.CreateObject("o");
    auto& r = Add(o, "r");
    Ref<GameObject> objectRef(&o);
    Ref<Recorder> compRef(&r);
    Ref<Component> baseRef(compRef);
    Destroy(&o);
    EXPECT_TRUE(objectRef) << "still there until the end of the frame";
    Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(scene.Find("o"), nullptr);
}

TEST_F(SceneFixture, InstantiateRemapsReferencesInsideTheCopy) {
    auto& outside = scene.CreateObject("outside");
    auto& original = scene.CreateObject("original");
    auto& inner = original.AddChild(GameObject::Create("inner"));
    auto& innerRecorder = Add(inner, "inner");
    auto& link = original.AddComponent<Linker>();
    link.object = &inner;
    link.recorder = &innerRecorder;
    link.many = {Ref<GameObject>(&outside), Ref<GameObject>(&original)};
    link.number = 7;
    original.GetTransform().SetLocalPosition({1, 2, 3});

    GameObject& copy = Instantiate(original);
    auto* copyLink = copy.GetComponent<Linker>();
    ASSERT_NE(copyLink, nullptr);
    GameObject* copyInner = copy.Find("inner");
    ASSERT_NE(copyInner, nullptr);
    EXPECT_NE(copyInner, &inner);
    EXPECT_EQ(copyLink->object.Get(), copyInner);
    EXPECT_EQ(copyLink->recorder.Get(), copyInner->GetComponent<Recorder>());
    EXPECT_EQ(copyLink->many[0].Get(), &outside) << "references leaving the tree keep their target";
    EXPECT_EQ(copyLink->many[1].Get(), &copy);
    EXPECT_EQ(copyLink->number, 7);
    EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copyInner->GetComponent<Recorder>()->label, "inner");
}

// A map of one copy must not answer for the next: the second copy of a subtree has no
// copy of the objects outside that subtree, even though the first copy had one.
TEST_F(SceneFixture, ACopyRemapsOnlyIntoItselfNotIntoAnEarlierCopy) {
    auto& original = scene.CreateObject("original");
    auto& inner = original.AddChild(GameObject::Create("inner"));
    auto& link = inner.AddComponent<Linker>();
    link.object = &original;  // inside a copy of `original`, outside a copy of `inner`

    GameObject& whole = Instantiate(original);
    EXPECT_EQ(whole.Find("inner")->GetComponent<Linker>()->object.Get(), &whole);
    GameObject& part = Instantiate(inner);
    EXPECT_EQ(part.GetComponent<Linker>()->object.Get(), &original);
}

// ---- which pass calls which component ----------------------------------------------

class LateOnly : public Component {
public:
    CallLog* log = nullptr;
    std::string label;
    void LateUpdate() override { log->push_back(label + ".LateUpdate"); }
};

class FixedOnly : public Component {
public:
    CallLog* log = nullptr;
    std::string label;
    void FixedUpdate() override { log->push_back(label + ".FixedUpdate"); }
};

// Overrides Update in a base and LateUpdate itself: both count.
class UpdatingBase : public Component {
public:
    CallLog* log = nullptr;
    std::string label;
    void Update() override { log->push_back(label + ".Update"); }
};
class LateOnTopOfBase : public UpdatingBase {
public:
    void LateUpdate() override { log->push_back(label + ".LateUpdate"); }
};

// A hook hidden from the engine (private) still has to run.
class PrivateFixed : public Component {
public:
    CallLog* log = nullptr;
    std::string label;

private:
    void FixedUpdate() override { log->push_back(label + ".FixedUpdate"); }
};

static_assert(HooksOf<LateOnly>() == HookBit::LateUpdate);
static_assert(HooksOf<FixedOnly>() == HookBit::FixedUpdate);
static_assert(HooksOf<LateOnTopOfBase>() == (HookBit::Update | HookBit::LateUpdate));
static_assert((HooksOf<PrivateFixed>() & HookBit::FixedUpdate) != 0);
static_assert(HooksOf<Recorder>() == HookBit::All);
static_assert(HooksOf<Component>() == 0);

TEST_F(SceneFixture, EachPassCallsTheComponentsThatOverrideItsHookInActivationOrder) {
    auto& o = scene.CreateObject("o");
    auto attach = [&](auto& c, const char* label) {
        c.log = &calls;
        c.label = label;
    };
    attach(o.AddComponent<LateOnly>(), "late");
    attach(o.AddComponent<FixedOnly>(), "fixed");
    attach(o.AddComponent<LateOnTopOfBase>(), "both");
    attach(o.AddComponent<PrivateFixed>(), "private");
    // Made outside the engine's factories: its hooks are not known, so every pass
    // visits it and only its own overrides record.
    auto made = std::make_unique<LateOnly>();
    attach(*made, "made");
    o.AddComponent(std::move(made));
    Step();
    CallLog expected{"fixed.FixedUpdate", "private.FixedUpdate", "both.Update",
                     "late.LateUpdate",   "both.LateUpdate",     "made.LateUpdate"};
    EXPECT_EQ(calls, expected);
}

// Content and copies create components through the registry, not AddComponent<T>.
TEST_F(SceneFixture, ComponentsMadeByTheRegistryKnowTheirHooks) {
    const TypeInfo* type = TypeRegistry::Global().Find("TestLateOnly");
    ASSERT_NE(type, nullptr);
    auto made = type->CreateComponent();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Hooks(), HookBit::LateUpdate);
    EXPECT_EQ(scene.CreateObject("o").AddComponent<FixedOnly>().Hooks(), HookBit::FixedUpdate);
}

// ---- enabling, disabling and destroying during a pass -------------------------------

// Runs the actions it is given once, in its next Update or LateUpdate.
class Actor : public Recorder {
public:
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;
    void Update() override {
        Recorder::Update();
        if (auto f = std::exchange(onUpdate, nullptr))
            f();
    }
    void LateUpdate() override {
        Recorder::LateUpdate();
        if (auto f = std::exchange(onLateUpdate, nullptr))
            f();
    }
};

TEST_F(SceneFixture, AComponentDisabledInAPassMissesTheRestOfTheFrameAndReturnsLast) {
    auto& o = scene.CreateObject("o");
    auto& a = Add<Actor>(o, "a");
    auto& b = Add(o, "b");
    Add(o, "c");
    Step();
    calls.clear();

    a.onUpdate = [&] { b.SetEnabled(false); };
    // Enabled again during LateUpdate: it has missed this frame's LateUpdate already.
    a.onLateUpdate = [&] { b.SetEnabled(true); };
    Step();
    CallLog expected{"a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate",
                     "a.Update",      "b.OnDisable",   "c.Update",
                     "a.LateUpdate",  "b.OnEnable",    "c.LateUpdate"};
    EXPECT_EQ(calls, expected);

    calls.clear();
    Step();
    expected = {"a.FixedUpdate", "c.FixedUpdate", "b.FixedUpdate", "a.Update",    "c.Update",
                "b.Update",      "a.LateUpdate",  "c.LateUpdate",  "b.LateUpdate"};
    EXPECT_EQ(calls, expected) << "re-enabled, it runs after the components that stayed";
}

TEST_F(SceneFixture, AComponentEnabledInAPassWaitsForTheNextOne) {
    auto& o = scene.CreateObject("o");
    auto& a = Add<Actor>(o, "a");
    auto& b = Add(o, "b");
    b.SetEnabled(false);
    Step();
    calls.clear();

    a.onUpdate = [&] { b.SetEnabled(true); };
    Step();
    // Its Start waits for the next frame's starts; a pass never calls a component that
    // has not started.
    CallLog expected{"a.FixedUpdate", "a.Update", "b.OnEnable", "a.LateUpdate"};
    EXPECT_EQ(calls, expected);
    calls.clear();
    Step();
    expected = {"b.Start",  "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                "b.Update", "a.LateUpdate",  "b.LateUpdate"};
    EXPECT_EQ(calls, expected);
}

TEST_F(SceneFixture, AComponentDestroyedInAPassRunsToTheEndOfTheFrame) {
    auto& o = scene.CreateObject("o");
    auto& a = Add<Actor>(o, "a");
    auto& victim = scene.CreateObject("victim");
    Add(victim, "v");
    Step();
    calls.clear();

    a.onUpdate = [&] { Destroy(&victim); };
    Step();
    CallLog expected{"a.FixedUpdate", "v.FixedUpdate", "a.Update",    "v.Update",
                     "a.LateUpdate",  "v.LateUpdate",  "v.OnDisable", "v.OnDestroy"};
    EXPECT_EQ(calls, expected);
    calls.clear();
    Step();
    EXPECT_EQ(calls, (CallLog{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// Passes leave holes where components went and sweep them later; the sweep must keep
// the order of those that stayed.
TEST_F(SceneFixture, ManyComponentsLeavingKeepTheOrderOfTheRest) {
    constexpr int kCount = 12;
    std::vector<GameObject*> objects;
    for (int i = 0; i < kCount; ++i)
        objects.push_back(&Recorded("o" + std::to_string(i)));
    Step();
    for (int i = 0; i < kCount; i += 3)
        objects[i]->SetActive(false);
    for (int i = 1; i < kCount; i += 3)
        Destroy(objects[i]);
    Step();  // the destroyed go at the end of this frame
    calls.clear();
    objects[3]->SetActive(true);
    Step();

    CallLog updates;
    for (const auto& c : calls) {
        if (c.ends_with(".Update"))
            updates.push_back(c);
    }
    CallLog expected;
    for (int i = 2; i < kCount; i += 3)
        expected.push_back("o" + std::to_string(i) + ".Update");
    expected.push_back("o3.Update");
    EXPECT_EQ(updates, expected);
}

TEST_F(SceneFixture, AComponentDisabledBeforeItsStartStartsWhenEnabledAgain) {
    auto& o = scene.CreateObject("o");
    Add(o, "first");
    auto& second = Add(o, "second");
    second.SetEnabled(false);  // woken, waiting for its Start, then out of the list
    calls.clear();
    Step();
    EXPECT_EQ(calls,
              (CallLog{"first.Start", "first.FixedUpdate", "first.Update", "first.LateUpdate"}));
    second.SetEnabled(true);
    calls.clear();
    Step();
    EXPECT_EQ(calls.front(), "second.Start");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "second.Start"), 1);
}

// Woken and destroyed between two frames' starts: no Start, and the Start list does not
// keep a pointer to what was freed.
TEST_F(SceneFixture, ObjectsSpawnedAndDestroyedInOneFrameNeverStart) {
    auto& spawnerObject = scene.CreateObject("spawner");
    auto& spawner = Add<Actor>(spawnerObject, "spawner");
    Step();
    spawner.onUpdate = [&] {
        for (int i = 0; i < 3; ++i) {
            auto& o = Recorded("short" + std::to_string(i));
            Destroy(&o);
        }
    };
    calls.clear();
    Step();
    Step();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "short1.Start"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "short1.OnDestroy"), 1);
    EXPECT_EQ(Engine::Life().ActiveCount(), 1u);
}

// ---- objects destroyed while they wake --------------------------------------------

class SelfDestroyingRoot : public Component {
public:
    void Awake() override { Destroy(&GetGameObject()); }
};

TEST_F(SceneFixture, ObjectsDestroyedInTheirFirstFrameNeverStart) {
    auto tree = GameObject::Create("duplicate");
    tree->AddComponent<SelfDestroyingRoot>();
    auto child = GameObject::Create("module");
    Add(*child, "module");
    tree->AddChild(std::move(child));
    scene.AddRoot(std::move(tree));
    Step();
    EXPECT_TRUE(calls.empty()) << "the duplicate's subtree never woke, so it has nothing to undo";
}

// Destroying an object in the Awake or OnEnable of one of its components stops the
// waking there: its later components and its subtree never wake, those before it get
// their usual OnDisable and OnDestroy at the end of the frame.
struct WakeStopCase {
    const char* name;
    bool inOnEnable;
    CallLog expected;
    friend void PrintTo(const WakeStopCase& c, std::ostream* os) { *os << c.name; }
};

class DestroysOnWake : public Recorder {
public:
    bool inOnEnable = false;
    void Awake() override {
        Recorder::Awake();
        if (!inOnEnable)
            Destroy(&GetGameObject());
    }
    void OnEnable() override {
        Recorder::OnEnable();
        if (inOnEnable)
            Destroy(&GetGameObject());
    }
};

class WakeStopTest : public SceneFixture, public ::testing::WithParamInterface<WakeStopCase> {};

TEST_P(WakeStopTest, DestroyingAnObjectWhileItWakesStopsItsWaking) {
    auto tree = GameObject::Create("dup");
    Add(*tree, "before");
    Add<DestroysOnWake>(*tree, "self").inOnEnable = GetParam().inOnEnable;
    Add(*tree, "after");
    auto child = GameObject::Create("child");
    Add(*child, "child");
    tree->AddChild(std::move(child));
    Ref<GameObject> dup(&scene.AddRoot(std::move(tree)));
    Step();
    EXPECT_EQ(calls, GetParam().expected);
    EXPECT_FALSE(dup);
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, WakeStopTest,
    ::testing::Values(WakeStopCase{"InAwake",
                                   false,
                                   {"before.Awake", "before.OnEnable", "self.Awake",
                                    "before.OnDisable", "before.OnDestroy", "self.OnDestroy"}},
                      WakeStopCase{"InOnEnable",
                                   true,
                                   {"before.Awake", "before.OnEnable", "self.Awake",
                                    "self.OnEnable", "before.OnDisable", "self.OnDisable",
                                    "before.OnDestroy", "self.OnDestroy"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A child destroying the whole tree while it wakes stops its later siblings too.
TEST_F(SceneFixture, AChildDestroyingItsRootWhileWakingStopsItsSiblings) {
    class DestroysRoot : public Component {
    public:
        void Awake() override { Destroy(GetGameObject().Parent()); }
    };
    auto tree = GameObject::Create("root");
    Add(*tree, "root");
    tree->AddChild(GameObject::Create("killer")).AddComponent<DestroysRoot>();
    auto later = GameObject::Create("later");
    Add(*later, "later");
    tree->AddChild(std::move(later));
    scene.AddRoot(std::move(tree));
    Step();
    CallLog expected{"root.Awake", "root.OnEnable", "root.OnDisable", "root.OnDestroy"};
    EXPECT_EQ(calls, expected);
}

// Destroyed during a scene's teardown by another's handler: the request must not
// outlive the scene that freed it.
class DestroysOtherOnDestroy : public Component {
public:
    Ref<GameObject> other;
    void OnDestroy() override { Destroy(other.Get()); }
};

TEST_F(SceneFixture, ARequestMadeWhileASceneIsTornDownDiesWithTheScene) {
    Scene& doomed = Engine::Scenes().CreateScene("Doomed");
    auto& a = doomed.CreateObject("a");
    auto& b = doomed.CreateObject("b");
    Add(b, "b");
    a.AddComponent<DestroysOtherOnDestroy>().other = &b;
    doomed.DestroyAll();
    Step();  // runs the destroys requested meanwhile; must not touch the freed objects
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "b.OnDestroy"), 1);
}

// The copy tests clone through the registry: the test types join it once per process,
// beside the engine's own (a repeated run sets the environment up again).
class TypesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (_registered)
            return;
        TypeRegistry& registry = TypeRegistry::Global();
        registry.Register<Recorder>("TestRecorder");
        registry.Register<Linker>("TestLinker");
        registry.Register<LateOnly>("TestLateOnly");
        _registered = true;
    }

private:
    bool _registered = false;
};
[[maybe_unused]] ::testing::Environment* const kTypes =
    ::testing::AddGlobalTestEnvironment(new TypesEnvironment);

}  // namespace
