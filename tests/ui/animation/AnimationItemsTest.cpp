/*
 * Checks how animation items, a group of items and swinging loops change an object over time. Item
 * tests build an element dormant, wake it, start a run through Animate, AnimateReverse or
 * playAtStart and read the object back after a counted number of frames. Loops need no start call
 * and run once their object is awake. Many values are read straight after the start, before a
 * frame passes, and again at worked-out points, so a changed default duration, ease or speed shows
 * here.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"
#include "ui/UiTestSupport.h"
#include "ui/animation/AnimationItemGroup.h"
#include "ui/animation/AnimationItems.h"
#include "ui/animation/AnimationLoops.h"

namespace {

using namespace Tessel::Modules::AnimationSystem;
using Platform::Ease;

class AnimationItemsTest : public UiTest::UiTest {
protected:
    // An element with one item of type T aimed at its own rectangle, not yet played.
    template <typename T>
    T& Item(bool playAtStart = false) {
        auto o = Element("Element");
        T& item = o->AddComponent<T>();
        item.target = o->GetComponent<Platform::RectTransform>();
        // Set before the wake below, since an item with playAtStart starts its run as it is
        // enabled.
        item.playAtStart = playAtStart;
        _element = &Wake(std::move(o));
        return item;
    }
    Platform::GameObject& Obj() { return *_element; }
    float ScaleX() { return Obj().GetTransform().LocalScale().x; }
    float Alpha() { return Obj().GetComponent<Platform::CanvasGroup>()->alpha; }

private:
    // The element made last, owned by the scene. Another call of Item moves this pointer on, so
    // Obj(), ScaleX() and Alpha() then read the new element.
    Platform::GameObject* _element = nullptr;
};

// The defaults grow the element from nothing to full size in half a second along an
// in-out sine, in real time, so a paused game does not stop it.
TEST_F(AnimationItemsTest, ScaleDefaultsGrowInHalfASecondAtAnyTimeScale) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        SetTimeScale(timeScale);
        auto& item = Item<ScaleAnimationItem>();
        item.Animate();
        EXPECT_FLOAT_EQ(ScaleX(), 0.0f) << "the start value shows at once";
        // Nine frames are 0.15 s of the 0.5 s run, so progress is 0.3 and the eased value about
        // 0.206.
        Step(9);  // 0.15 s
        EXPECT_NEAR(ScaleX(), Platform::EaseValue(Ease::InOutSine, 0.3f), 1e-4);
        Step(21);  // 0.5 s
        EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(Obj().GetTransform().LocalScale().z, 1.0f);
    }
}

TEST_F(AnimationItemsTest, AnimateAgainMidRunStartsOverFromTheStartValue) {
    auto& item = Item<ScaleAnimationItem>();
    item.Animate();
    Step(20);
    ASSERT_GT(ScaleX(), 0.5f);
    auto second = item.Animate();
    EXPECT_FLOAT_EQ(ScaleX(), 0.0f);
    // Had the first run gone on, its 30 frames would be over by now and the scale would read 1.
    Step(15);  // a quarter of a second into the new run: halfway along the ease
    EXPECT_NEAR(ScaleX(), 0.5f, 1e-4) << "the first run was stopped, not left to finish";
    Step(15);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    EXPECT_TRUE(second->IsComplete());
}

TEST_F(AnimationItemsTest, FadeReverseJumpsToFullAlphaThenFadesOut) {
    auto& item = Item<FadeAnimationItem>();
    // Item sets only target, so the fade finds its group by itself; Element adds the CanvasGroup
    // before the item for that.
    EXPECT_EQ(item.canvasGroup.Get(), Obj().GetComponent<Platform::CanvasGroup>())
        << "taken from its own object at creation";
    item.AnimateReverse();
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    Step(30);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(AnimationItemsTest, DelayHoldsTheStartValueForTheWholeDelay) {
    auto& item = Item<FadeAnimationItem>();
    item.delay = 1.0f;
    item.from = 0.2f;
    item.Animate();
    // Checked after each frame up to the 60th, at 1 s, so a run that starts early is caught.
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        ASSERT_FLOAT_EQ(Alpha(), 0.2f) << "frame " << frame;
    }
    Step(3);
    EXPECT_GT(Alpha(), 0.2f);
}

TEST_F(AnimationItemsTest, MoveAndRotateItemsReachTheirEnds) {
    auto& move = Item<MoveAnimationItem>();
    move.from = {0, -200, 0};
    move.to = {10, 20, 5};
    move.Animate();
    auto* rect = Obj().GetComponent<Platform::RectTransform>();
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -200.0f);
    Step(30);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 20.0f);
    EXPECT_FLOAT_EQ(Obj().GetTransform().LocalPosition().z, 5.0f);

    auto& rotate = Item<RotateAnimationItem>();
    rotate.from = {0, 0, 10};
    rotate.to = {0, 0, 350};  // the short way: 20 degrees back through 0
    rotate.Animate();
    Step(15);
    glm::vec3 mid = Obj().GetTransform().EulerAngles();
    EXPECT_NEAR(std::fmod(mid.z + 360.0f, 360.0f), 0.0f, 1e-2)
        << "halfway along the ease it passes 0, not 180";
    Step(15);
    // -10 and 350 are the same turn: with 360 added, the remainder gives 350 for both.
    EXPECT_NEAR(std::fmod(Obj().GetTransform().EulerAngles().z + 360.0f, 360.0f), 350.0f, 1e-2);
}

TEST_F(AnimationItemsTest, PlayAtStartRunsOnEveryEnabling) {
    auto& item = Item<ScaleAnimationItem>(true);
    EXPECT_FLOAT_EQ(ScaleX(), 0.0f);
    Step(30);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    // Off and on with no frame between: the finished run starts over from 0 on enabling alone.
    Obj().SetActive(false);
    Obj().SetActive(true);
    EXPECT_FLOAT_EQ(ScaleX(), 0.0f);

    auto& still = Item<ScaleAnimationItem>(false);
    (void)still;
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f) << "without playAtStart nothing runs";
    (void)item;
}

TEST_F(AnimationItemsTest, AnItemWithoutItsElementAnswersNoneWithOneWarning) {
    auto& item = Item<ScaleAnimationItem>();
    // Without a target both calls return null, which callers must expect, and the second call adds
    // no further warning.
    item.target.Reset();
    EXPECT_EQ(item.Animate(), nullptr);
    EXPECT_EQ(item.AnimateReverse(), nullptr);
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(AnimationItemsTest, GroupPlaysItsItemsTogetherAndCompletesWithTheLongest) {
    SetTimeScale(0.0f);
    auto root = Element("Group");
    auto& fade = root->AddComponent<FadeAnimationItem>();
    auto& scale = root->AddComponent<ScaleAnimationItem>();
    fade.playAtStart = scale.playAtStart = false;
    scale.target = root->GetComponent<Platform::RectTransform>();
    // Twice the fade's half second, so the items end apart: the fade at frame 30, the scale at
    // frame 60.
    scale.duration = 1.0f;
    auto& group = root->AddComponent<AnimationItemGroup>();
    group.playAtStart = false;
    group.items = {&fade, &scale};
    auto& obj = Wake(std::move(root));

    auto reverse = group.AnimateReverse();
    auto* cg = obj.GetComponent<Platform::CanvasGroup>();
    EXPECT_FLOAT_EQ(cg->alpha, 1.0f);
    EXPECT_FLOAT_EQ(obj.GetTransform().LocalScale().x, 1.0f);
    Step(30);
    EXPECT_FLOAT_EQ(cg->alpha, 0.0f);
    EXPECT_TRUE(reverse->IsActive());
    Step(30);
    EXPECT_FLOAT_EQ(obj.GetTransform().LocalScale().x, 0.0f);
    Step();
    EXPECT_TRUE(reverse->IsComplete());
}

// ---- loops ----

class AnimationLoopsTest : public UiTest::UiTest {};

TEST_F(AnimationLoopsTest, MoveLoopSwingsOneUnitAroundWhereItWasLastEnabled) {
    auto o = Platform::GameObject::Create("Swing");
    o->GetTransform().SetLocalPosition({3, 0, 0});
    o->AddComponent<MoveAnimationLoop>();
    auto& obj = Wake(std::move(o));
    float top = 0.0f;
    // 120 frames at 5 radians a second cover 10 radians, more than a full swing. Samples lie 0.083
    // radians apart, so one falls within 0.042 of the peak and reads at least 0.999.
    for (int i = 0; i < 120; ++i) {
        Step();
        top = std::max(top, obj.GetTransform().Position().y);
    }
    EXPECT_NEAR(top, 1.0f, 1e-3);

    obj.SetActive(false);
    // Moved while disabled, the object swings around its new place with the timer back at zero:
    // one frame adds sin(0.083), about 0.083, to x and y.
    obj.GetTransform().SetPosition({-5, 2, 0});
    obj.SetActive(true);
    Step();
    const float s = std::sin(kFrame * 5.0f);
    EXPECT_NEAR(obj.GetTransform().Position().x, -5.0f + s, 1e-4);
    EXPECT_NEAR(obj.GetTransform().Position().y, 2.0f + s, 1e-4);
}

TEST_F(AnimationLoopsTest, RotateAndScaleLoopsSwingAroundTheirValueAtCreation) {
    auto o = Platform::GameObject::Create("Pulse");
    o->GetTransform().SetLocalScale({2, 2, 2});
    auto& loop = o->AddComponent<ScaleAnimationLoop>();
    // The timer and start scale now outlive a disable: 10 frames before and one after give 2 +
    // sin(0.917), about 2.79, whatever scale is written in between.
    loop.resetOnEnable = false;
    auto& obj = Wake(std::move(o));
    Step(10);
    obj.SetActive(false);
    obj.GetTransform().SetLocalScale({7, 7, 7});
    obj.SetActive(true);
    Step();
    EXPECT_NEAR(obj.GetTransform().LocalScale().x, 2.0f + std::sin(11 * kFrame * 5.0f), 1e-4)
        << "kept its timer and its start scale";

    auto r = Platform::GameObject::Create("Turn");
    r->GetTransform().SetLocalEulerAngles({0, 90, 0});
    auto& rl = r->AddComponent<RotateAnimationLoop>();
    rl.magnitudeX = rl.magnitudeY = 0.0f;
    rl.magnitudeZ = 10.0f;
    auto& robj = Wake(std::move(r));
    Step();
    // The offset stands on the right, so it turns about the object's own axes. One frame gives
    // about 0.83 degrees.
    glm::quat expected = Platform::QuatFromEulerDegrees({0, 90, 0}) *
                         Platform::QuatFromEulerDegrees({0, 0, 10.0f * std::sin(kFrame * 5.0f)});
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(robj.GetTransform().Rotation(), expected)), 1.0f, 1e-5);
}

// Loops follow the game clock, so a paused game freezes them; a time-independent scale
// loop keeps pulsing.
TEST_F(AnimationLoopsTest, PausedGameFreezesLoopsUnlessTimeIndependent) {
    struct Case {
        bool timeIndependent;
        bool moves;
    } cases[] = {{false, false}, {true, true}};
    for (auto c : cases) {
        SCOPED_TRACE(c.timeIndependent);
        SetTimeScale(0.0f);
        auto o = Platform::GameObject::Create("Pulse");
        o->AddComponent<ScaleAnimationLoop>().timeIndependent = c.timeIndependent;
        auto& obj = Wake(std::move(o));
        // Five frames bring a running loop to sin(0.417), about 0.4, clear of the resting scale.
        Step(5);
        EXPECT_EQ(obj.GetTransform().LocalScale().x != 1.0f, c.moves);
    }
    SetTimeScale(0.0f);
    auto m = Platform::GameObject::Create("Swing");
    m->AddComponent<MoveAnimationLoop>();
    auto& mobj = Wake(std::move(m));
    Step(5);
    EXPECT_EQ(mobj.GetTransform().Position(), glm::vec3(0.0f));
}

}  // namespace
