#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Scene.h"

using namespace Platform;

namespace {

std::vector<std::string> gCalls;

// Records every hook it receives as "<name>.<Hook>".
class Recorder : public Component {
public:
    std::string label = "r";
    void Awake() override { gCalls.push_back(label + ".Awake"); }
    void OnEnable() override { gCalls.push_back(label + ".OnEnable"); }
    void Start() override { gCalls.push_back(label + ".Start"); }
    void Update() override { gCalls.push_back(label + ".Update"); }
    void LateUpdate() override { gCalls.push_back(label + ".LateUpdate"); }
    void FixedUpdate() override { gCalls.push_back(label + ".FixedUpdate"); }
    void OnDisable() override { gCalls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(label + ".OnDestroy"); }
    static void Describe(TypeBuilder<Recorder>& t) { t.Field("label", &Recorder::label); }
};
PLATFORM_REGISTER_TYPE(Recorder, "TestRecorder");

// Creates a new recorded object during its first Update.
class Spawner : public Component {
public:
    void Update() override {
        if (spawned)
            return;
        spawned = true;
        gCalls.push_back("spawner.Update");
        auto child = GameObject::Create("late");
        child->AddComponent<Recorder>().label = "late";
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
PLATFORM_REGISTER_TYPE(Linker, "TestLinker");

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Frame(1.0f / 50.0f);  // one fixed step a frame
    }
    Recorder& Add(GameObject& o, const std::string& label) {
        auto& r = o.AddComponent<Recorder>();
        r.label = label;
        return r;
    }
    Engine engine{EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    Scene& scene = Engine::Scenes().CreateScene("Test");
};

TEST_F(SceneTest, HooksRunInEngineOrder) {
    auto tree = GameObject::Create("a");
    Add(*tree, "a");
    scene.AddRoot(std::move(tree));
    Step();
    std::vector<std::string> expected{"a.Awake",       "a.OnEnable", "a.Start",
                                      "a.FixedUpdate", "a.Update",   "a.LateUpdate"};
    EXPECT_EQ(gCalls, expected);
    gCalls.clear();
    Destroy(scene.Find("a"));
    EXPECT_TRUE(gCalls.empty()) << "destruction is deferred to the end of the frame";
    Step();
    expected = {"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(gCalls, expected);
}

TEST_F(SceneTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    scene.CreateObject("spawner").AddComponent<Spawner>();
    Step();
    std::vector<std::string> expected{"spawner.Update", "late.Awake", "late.OnEnable"};
    EXPECT_EQ(gCalls, expected);
    gCalls.clear();
    Step();
    expected = {"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"};
    EXPECT_EQ(gCalls, expected);
}

TEST_F(SceneTest, DormantTreeWakesWhenItJoinsTheScene) {
    auto tree = GameObject::Create("root");
    Add(*tree, "root");
    auto child = GameObject::Create("child");
    Add(*child, "child");
    tree->AddChild(std::move(child));
    EXPECT_TRUE(gCalls.empty());
    scene.AddRoot(std::move(tree));
    std::vector<std::string> expected{"root.Awake", "root.OnEnable", "child.Awake",
                                      "child.OnEnable"};
    EXPECT_EQ(gCalls, expected);
}

TEST_F(SceneTest, ActivationCascadesThroughTheHierarchy) {
    auto& root = scene.CreateObject("root");
    auto& mid = root.AddChild(GameObject::Create("mid"));
    auto& leaf = mid.AddChild(GameObject::Create("leaf"));
    Add(leaf, "leaf");
    gCalls.clear();

    root.SetActive(false);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    EXPECT_TRUE(leaf.ActiveSelf());
    EXPECT_EQ(gCalls, std::vector<std::string>{"leaf.OnDisable"});

    gCalls.clear();
    mid.SetActive(false);
    root.SetActive(true);
    EXPECT_TRUE(gCalls.empty()) << "mid is still inactive itself";
    mid.SetActive(true);
    EXPECT_EQ(gCalls, std::vector<std::string>{"leaf.OnEnable"});
}

TEST_F(SceneTest, AwakeWaitsForFirstActivation) {
    auto tree = GameObject::Create("sleeper");
    tree->SetActive(false);
    Add(*tree, "s");
    auto& s = scene.AddRoot(std::move(tree));
    EXPECT_TRUE(gCalls.empty());
    EXPECT_NE(s.GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(s.GetComponentInChildren<Recorder>(false), nullptr);
    s.SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
}

TEST_F(SceneTest, DisabledComponentSkipsHooksUntilEnabled) {
    auto& o = scene.CreateObject("o");
    auto& r = Add(o, "r");
    r.SetEnabled(false);
    gCalls.clear();
    Step();
    EXPECT_TRUE(gCalls.empty());
    r.SetEnabled(true);
    Step();
    std::vector<std::string> expected{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update",
                                      "r.LateUpdate"};
    EXPECT_EQ(gCalls, expected);
}

TEST_F(SceneTest, WeakHandlesReadEmptyAfterDestruction) {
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

TEST_F(SceneTest, DestroyingAParentTakesItsChildren) {
    auto& root = scene.CreateObject("root");
    auto& child = root.AddChild(GameObject::Create("child"));
    Add(child, "child");
    Ref<GameObject> childRef(&child);
    Destroy(&child);  // requested twice: once directly, once through the parent
    Destroy(&root);
    gCalls.clear();
    Step();
    EXPECT_FALSE(childRef);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "child.OnDestroy"), 1);
}

TEST_F(SceneTest, InstantiateRemapsReferencesInsideTheCopy) {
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

TEST_F(SceneTest, SetParentKeepsWorldPlacement) {
    auto& a = scene.CreateObject("a");
    a.GetTransform().SetLocalPosition({10, 0, 0});
    a.GetTransform().SetLocalEulerAngles({0, 90, 0});
    a.GetTransform().SetLocalScale({2, 2, 2});
    auto& b = scene.CreateObject("b");
    b.GetTransform().SetLocalPosition({0, 0, 5});

    b.SetParent(&a);
    auto near = [](glm::vec3 x, glm::vec3 y) { return glm::length(x - y) < 1e-4f; };
    EXPECT_TRUE(near(b.GetTransform().Position(), {0, 0, 5}));
    EXPECT_TRUE(near(b.GetTransform().LossyScale(), {1, 1, 1}));
    EXPECT_EQ(b.Path(), "a/b");

    b.SetParent(nullptr, false);
    EXPECT_EQ(b.Parent(), nullptr);
    EXPECT_EQ(scene.Roots().back().get(), &b);
}

TEST_F(SceneTest, SiblingOrderAndLookUps) {
    auto& root = scene.CreateObject("root");
    auto& first = root.AddChild(GameObject::Create("first"));
    auto& second = root.AddChild(GameObject::Create("second"));
    second.SetActive(false);
    Add(second, "hidden");
    first.SetAsLastSibling();
    EXPECT_EQ(root.Child(0), &second);
    EXPECT_EQ(first.SiblingIndex(), 1);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(Engine::Scenes().FindFirst<Recorder>(), nullptr);
    EXPECT_NE(Engine::Scenes().FindFirst<Recorder>(true), nullptr);
    Add(first, "shown");
    EXPECT_EQ(Engine::Scenes().FindFirst<Recorder>()->label, "shown");
}

}  // namespace

namespace {

class SelfDestroyingRoot : public Component {
public:
    void Awake() override { Destroy(&GetGameObject()); }
};

TEST_F(SceneTest, ObjectsDestroyedInTheirFirstFrameNeverStart) {
    auto tree = GameObject::Create("duplicate");
    tree->AddComponent<SelfDestroyingRoot>();
    auto child = GameObject::Create("module");
    Add(*child, "module");
    tree->AddChild(std::move(child));
    scene.AddRoot(std::move(tree));
    Step();
    EXPECT_TRUE(gCalls.empty()) << "the duplicate's subtree never woke, so it has nothing to undo";
}

}  // namespace
