// The object tree: moving objects between parents, sibling order, activation through the
// hierarchy, destroying subtrees, and the checks that stop a broken tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "SceneTestSupport.h"
#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"

using namespace Platform;
using SceneTest::CallLog;
using SceneTest::Recorder;

namespace {

class GameObjectTest : public SceneTest::SceneFixture {
protected:
    static bool Near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; }
    // Compares the absolute dot product because q and -q are the same rotation. For unit
    // quaternions the limit lets through a difference of about half a degree.
    static bool Near(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

    // root
    //   a
    //     a1
    //   b
    GameObject& BuildTree() {
        auto& root = scene.CreateObject("root");
        auto& a = root.AddChild(GameObject::Create("a"));
        a.AddChild(GameObject::Create("a1"));
        root.AddChild(GameObject::Create("b"));
        return root;
    }
    // Joins the names of the direct children in sibling order, such as "a,b" for BuildTree's root;
    // an object without children gives an empty string.
    std::string ChildNames(const GameObject& o) {
        std::string names;
        for (const auto& c : o.Children())
            names += (names.empty() ? "" : ",") + c->Name();
        return names;
    }
};

// ---- moving between parents -------------------------------------------------------

TEST_F(GameObjectTest, SetParentKeepsWorldPlacementOrLocalPlacementAsAsked) {
    auto& a = scene.CreateObject("a");
    a.GetTransform().SetLocalPosition({10, 0, 0});
    a.GetTransform().SetLocalEulerAngles({0, 90, 0});
    a.GetTransform().SetLocalScale({2, 2, 2});
    auto& b = scene.CreateObject("b");
    b.GetTransform().SetLocalPosition({0, 0, 5});
    b.GetTransform().SetLocalEulerAngles({0, 45, 0});
    const glm::quat worldRotation = b.GetTransform().Rotation();

    // By default the world placement is kept, so the local values are recomputed against a: b's
    // local scale has to become 0.5 under a's 2, and its local turn about Y 45 - 90 = -45.
    b.SetParent(&a);
    EXPECT_TRUE(Near(b.GetTransform().Position(), {0, 0, 5}));
    EXPECT_TRUE(Near(b.GetTransform().Rotation(), worldRotation));
    EXPECT_TRUE(Near(b.GetTransform().LossyScale(), {1, 1, 1}));
    EXPECT_EQ(b.Path(), "a/b");
    EXPECT_EQ(a.Child(0), &b);

    // Back to the root keeping the local values: the world placement changes.
    const glm::vec3 local = b.GetTransform().LocalPosition();
    // With false the local values are carried over as they are. A root has no parent to add to
    // them, so the old local position is now also the world position.
    b.SetParent(nullptr, false);
    EXPECT_EQ(b.Parent(), nullptr);
    EXPECT_EQ(scene.Roots().back().get(), &b);
    EXPECT_EQ(a.ChildCount(), 0u);
    EXPECT_TRUE(Near(b.GetTransform().Position(), local));
    EXPECT_EQ(b.Path(), "b");
}

TEST_F(GameObjectTest, SetParentAppendsAsLastChildAndLeavesTheOldParentsOrder) {
    auto& root = BuildTree();
    auto& a1 = *root.Find("a/a1");
    a1.SetParent(&root);
    EXPECT_EQ(ChildNames(root), "a,b,a1");
    EXPECT_EQ(ChildNames(*root.Find("a")), "");
    EXPECT_EQ(root.Find("a1"), &a1);
    EXPECT_EQ(root.Find("a/a1"), nullptr);
    EXPECT_TRUE(a1.IsDescendantOf(&root));
    EXPECT_FALSE(a1.IsDescendantOf(root.Find("a")));
}

// ---- sibling order ------------------------------------------------------------------

TEST_F(GameObjectTest, SiblingIndexMovesAnObjectAndClampsToTheList) {
    auto& root = scene.CreateObject("root");
    for (const char* name : {"c0", "c1", "c2", "c3"})
        root.AddChild(GameObject::Create(name));
    GameObject& c3 = *root.Child(3);

    // The object is taken out and put back at index 1, so c1 and c2 each move one place along.
    c3.SetSiblingIndex(1);
    EXPECT_EQ(ChildNames(root), "c0,c3,c1,c2");
    EXPECT_EQ(c3.SiblingIndex(), 1);
    // Out-of-range indexes are clamped rather than refused: -5 becomes 0 and 99 becomes the last
    // place, 3.
    c3.SetSiblingIndex(-5);
    EXPECT_EQ(ChildNames(root), "c3,c0,c1,c2");
    c3.SetSiblingIndex(99);
    EXPECT_EQ(ChildNames(root), "c0,c1,c2,c3");
    root.Child(0)->SetAsLastSibling();
    EXPECT_EQ(ChildNames(root), "c1,c2,c3,c0");

    // Roots have an order too.
    auto& other = scene.CreateObject("other");
    other.SetSiblingIndex(0);
    EXPECT_EQ(scene.Roots().front().get(), &other);
}

TEST_F(GameObjectTest, LookUpsFollowSiblingOrderAndSkipInactiveUnlessAsked) {
    auto& root = scene.CreateObject("root");
    auto& first = root.AddChild(GameObject::Create("first"));
    auto& second = root.AddChild(GameObject::Create("second"));
    second.SetActive(false);
    Add(second, "hidden");
    // Puts the inactive object ahead of first, so later searches have to step over it to reach an
    // active match.
    first.SetAsLastSibling();
    EXPECT_EQ(root.Child(0), &second);
    EXPECT_EQ(first.SiblingIndex(), 1);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(Engine::Scenes().FindFirst<Recorder>(), nullptr);
    EXPECT_NE(Engine::Scenes().FindFirst<Recorder>(true), nullptr);
    Add(first, "shown");
    EXPECT_EQ(Engine::Scenes().FindFirst<Recorder>()->label, "shown");
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
}

// ---- activation through the hierarchy ------------------------------------------------

TEST_F(GameObjectTest, ActivationCascadesThroughTheHierarchy) {
    auto& root = scene.CreateObject("root");
    auto& mid = root.AddChild(GameObject::Create("mid"));
    auto& leaf = mid.AddChild(GameObject::Create("leaf"));
    Add(mid, "mid");
    Add(leaf, "leaf");
    // Drops the calls recorded while the components were added to active objects, leaving just
    // those of the switches below.
    calls.clear();

    root.SetActive(false);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    EXPECT_TRUE(leaf.ActiveSelf());
    EXPECT_EQ(calls, (CallLog{"mid.OnDisable", "leaf.OnDisable"})) << "parents before children";

    calls.clear();
    // mid was already inactive through root, so switching it off itself calls nothing. It does
    // keep root's return from reaching mid and leaf.
    mid.SetActive(false);
    root.SetActive(true);
    EXPECT_TRUE(calls.empty()) << "mid is still inactive itself";
    mid.SetActive(true);
    EXPECT_EQ(calls, (CallLog{"mid.OnEnable", "leaf.OnEnable"}));
}

TEST_F(GameObjectTest, MovingUnderAnInactiveParentDisablesAndBackEnables) {
    auto& hidden = scene.CreateObject("hidden");
    hidden.SetActive(false);
    auto& mover = Recorded("mover");
    calls.clear();

    mover.SetParent(&hidden);
    EXPECT_FALSE(mover.ActiveInHierarchy());
    // The whole list is compared, so an extra callback from the move would fail the test too.
    EXPECT_EQ(calls, CallLog{"mover.OnDisable"});
    calls.clear();
    mover.SetParent(nullptr);
    EXPECT_TRUE(mover.ActiveInHierarchy());
    EXPECT_EQ(calls, CallLog{"mover.OnEnable"}) << "Awake ran once, at the first activation";
}

TEST_F(GameObjectTest, ADetachedTreeIsDormantAndWakesAgainWithoutASecondAwake) {
    auto& root = scene.CreateObject("root");
    auto& child = root.AddChild(GameObject::Create("child"));
    Add(child, "child");
    calls.clear();

    // Ownership passes to the caller here. The child reference stays valid because detached keeps
    // the object alive, and later the scene does.
    std::unique_ptr<GameObject> detached = root.DetachChild(&child);
    ASSERT_EQ(detached.get(), &child);
    EXPECT_TRUE(detached->IsDormant());
    EXPECT_EQ(calls, CallLog{"child.OnDisable"});
    EXPECT_EQ(root.DetachChild(&child), nullptr) << "no longer its child";

    calls.clear();
    scene.AddRoot(std::move(detached));
    EXPECT_EQ(calls, CallLog{"child.OnEnable"});
}

// ---- destroying subtrees -------------------------------------------------------------

TEST_F(GameObjectTest, DestroyingAParentDisablesTheWholeSubtreeThenDestroysIt) {
    auto& root = BuildTree();
    Add(root, "root");
    Add(*root.Find("a"), "a");
    Add(*root.Find("a/a1"), "a1");
    Add(*root.Find("b"), "b");
    Ref<GameObject> a1(root.Find("a/a1"));
    // Destroy only queues the request; the objects stay whole until Step, which is why a1.Get()
    // can still be used on the next line.
    Destroy(&root);
    Destroy(a1.Get());  // asked for again: it goes with its ancestor, once
    Step();
    // A frame may record other callbacks as well, so everything but the two teardown calls is
    // filtered out before comparing.
    calls.erase(std::remove_if(calls.begin(), calls.end(),
                               [](const std::string& c) {
                                   return !c.ends_with("OnDisable") && !c.ends_with("OnDestroy");
                               }),
                calls.end());
    // Teardown goes in two phases, each with parents first and siblings in order. No object gets
    // OnDestroy while another in the subtree is still waiting for OnDisable.
    CallLog expected{"root.OnDisable", "a.OnDisable", "a1.OnDisable", "b.OnDisable",
                     "root.OnDestroy", "a.OnDestroy", "a1.OnDestroy", "b.OnDestroy"};
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(a1);
    EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(GameObjectTest, AChildMovedOutOfADestroyedParentBeforeTheFrameEndsSurvives) {
    auto& root = BuildTree();
    GameObject& a = *root.Find("a");
    Add(a, "a");
    Destroy(&root);
    // Destroy was asked for root alone; a is leaving only because its ancestor is.
    EXPECT_TRUE(a.LeavingThisFrame());
    a.SetParent(nullptr);
    // The state follows the current ancestors, so moving out clears it for a, while b below still
    // has root above it.
    EXPECT_FALSE(a.LeavingThisFrame());
    ASSERT_NE(root.Find("b"), nullptr);
    EXPECT_TRUE(root.Find("b")->LeavingThisFrame());
    Ref<GameObject> kept(&a);
    Step();
    EXPECT_TRUE(kept);
    EXPECT_NE(a.Find("a1"), nullptr);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.OnDestroy"), 0);
}

TEST_F(GameObjectTest, AnObjectMovedUnderADestroyedParentGoesWithIt) {
    auto& doomed = scene.CreateObject("doomed");
    auto& mover = Recorded("mover");
    Destroy(&doomed);
    // The opposite move: mover was never passed to Destroy, yet joining doomed before the frame
    // ends puts it under the same request.
    mover.SetParent(&doomed);
    EXPECT_TRUE(mover.LeavingThisFrame());
    Ref<GameObject> ref(&mover);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "mover.OnDestroy"), 1);
}

// ---- checks that stop a broken tree ------------------------------------------------

using GameObjectDeathTest = GameObjectTest;

// The DeathTest alias reuses the fixture under a suite name that GoogleTest runs ahead of the
// ordinary suites.
TEST_F(GameObjectDeathTest, AnObjectCannotMoveUnderItselfOrItsDescendant) {
    auto& root = BuildTree();
    GameObject& a1 = *root.Find("a/a1");
    // EXPECT_DEATH runs the call in a child process, so the tree here is unchanged and the second
    // check starts from the same one.
    EXPECT_DEATH(root.SetParent(&root),
                 "check failed.*cannot move under itself or its own descendant");
    EXPECT_DEATH(root.SetParent(&a1),
                 "check failed.*\"root\" cannot move under itself or its own descendant \"a1\"");
}

}  // namespace
