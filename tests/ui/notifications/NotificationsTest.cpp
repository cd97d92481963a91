/*
 * Drives a notification manager and its popup through simulated time and checks what is on screen
 * and whether the manager still counts as notifying. Build() assembles the canvas, wakes it and
 * runs Setup, and has to come before the helpers that read the popup. A test then sends a message
 * and steps the clock through three phases: slide in, display time, slide out. The last test
 * reaches the same popup from a completed achievement instead of a direct Notify call.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/events/DebugFlags.h"
#include "modules/achievements/Achievement.h"
#include "modules/achievements/AchievementManager.h"
#include "ui/PopupTestSupport.h"
#include "ui/achievements/AchievementsNotification.h"
#include "ui/animation/AnimationItems.h"
#include "ui/notifications/NotificationManager.h"
#include "ui/notifications/NotificationPopup.h"

namespace {

using namespace Tessel::Modules::NotificationSystem;
using Tessel::Modules::AnimationSystem::MoveAnimationItem;

// The popup slides down from 200 units above its place in 0.5 s and back up to leave.
constexpr float kSlide = 0.5f;
const glm::vec3 kAbove{0.0f, 600.0f, 0.0f};
const glm::vec3 kShown{0.0f, 400.0f, 0.0f};

class NotificationsTest : public UiTest::PopupTest {
protected:
    // Children are moved into their parents from the inside out, and the canvas is moved into Wake
    // last. The references taken earlier stay valid because only ownership moves, not the objects.
    // The icon starts at 10 by 10, unlike the 48 by 32 sprite, so a test can tell that showing a
    // message resized it.
    NotificationManager& Build(bool animated = true) {
        auto canvas = Canvas();
        auto module = Box("Notifications", {0, 0}, {720, 1280});
        auto& manager = module->AddComponent<NotificationManager>();
        manager.icons = {{NotificationIconType::Warning, "WarningIcon"},
                         {NotificationIconType::Warning, "SecondWarningIcon"}};

        auto popup = Box("Popup", glm::vec2(kShown), {600, 120});
        popup->AddComponent<Platform::CanvasGroup>();
        popup->AddComponent<Platform::Image>();
        auto& p = popup->AddComponent<NotificationPopup>();
        // Without the move item the popup has no slide, so a message takes exactly its display
        // time and a dismissal hides it at once.
        if (animated) {
            auto& move = popup->AddComponent<MoveAnimationItem>();
            move.playAtStart = false;
            move.target = Platform::RectTransform::Of(*popup);
            move.from = kAbove;
            move.to = kShown;
            move.duration = kSlide;
        }
        auto icon = Box("Icon", {-250, 0}, {10, 10});
        p.iconImage = &icon->AddComponent<Platform::Image>();
        auto label = Box("Text", {50, 0}, {480, 100});
        p.text = &label->AddComponent<Platform::Text>();
        p.container = Platform::RectTransform::Of(*popup);
        popup->AddChild(std::move(icon));
        popup->AddChild(std::move(label));
        manager.notificationPopup = &p;
        module->AddChild(std::move(popup));
        canvas->AddChild(std::move(module));
        Wake(std::move(canvas));
        Platform::Engine::Ui().Sprites().Add("WarningIcon", {48, 32});
        manager.Setup(nullptr);
        _manager = &manager;
        _popup = &p;
        return manager;
    }
    bool Shown() const { return _popup->GetGameObject().ActiveSelf(); }
    std::string Shows() const { return _popup->text->text; }
    float Height() const {
        return Platform::RectTransform::Of(_popup->GetGameObject())->anchoredPosition.y;
    }

    // Neither pointer owns anything; the canvas tree does. Both are null until Build() runs and
    // point to the newest popup after a repeated Build(), and the helpers above dereference them
    // unchecked.
    NotificationManager* _manager = nullptr;
    NotificationPopup* _popup = nullptr;
};

TEST_F(NotificationsTest, SetUpHidesThePopupAndAMessageSlidesInStaysAndLeaves) {
    // The log line expected below depends on this flag. It is static state, so the last line of
    // the test switches it off again for the tests that follow.
    Tessel::Core::DebugFlags::Set(true, false);
    auto& manager = Build();
    EXPECT_EQ(NotificationManager::Instance(), &manager);
    EXPECT_FALSE(Shown());

    // With a 0.5 s slide and a 1 s display, the popup is in place at 0.5 s, starts to leave at 1.5
    // s and is gone by 2.0 s. The extra 0.05 s in the last step absorbs frame rounding.
    manager.Notify("Careful", 1.0f, NotificationIconType::Warning, false);
    EXPECT_TRUE(manager.IsNotifying());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Shows(), "Careful");
    EXPECT_EQ(_popup->iconImage->sprite, "WarningIcon") << "the first icon of a type wins";
    EXPECT_EQ(Platform::RectTransform::Of(_popup->iconImage->GetGameObject())->sizeDelta,
              glm::vec2(48, 32))
        << "sized to the picture";
    EXPECT_TRUE(log.Contains("Notification => <color=White>Careful</color>"));

    StepSeconds(kSlide);
    EXPECT_FLOAT_EQ(Height(), kShown.y);
    StepSeconds(1.0f);
    EXPECT_TRUE(Shown()) << "leaving";
    StepSeconds(kSlide + 0.05f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(manager.IsNotifying());
    EXPECT_FALSE(_popup->IsShowing());
    Tessel::Core::DebugFlags::Set(false, false);
}

TEST_F(NotificationsTest, ATypeWithoutAPictureShowsAnEmptyIcon) {
    auto& manager = Build();
    // Idle has no entry in the icon list that Build() fills, which must clear the sprite without
    // logging a warning.
    manager.Notify("Hello", 1.0f, NotificationIconType::Idle, true);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(_popup->iconImage->sprite, "");
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(NotificationsTest, AForcedMessageReplacesTheOneShownAndCountsItsOwnTime) {
    auto& manager = Build();
    manager.Notify("First", 1.0f, NotificationIconType::Idle, true);
    // One second in, the first message has used its 0.5 s slide and half of its display time. Left
    // alone it would be gone 1 s later, so finding the popup still up 2.4 s after the second
    // message proves that the first timer no longer counts.
    StepSeconds(1.0f);
    manager.Notify("Second", 2.0f, NotificationIconType::Idle, true);
    EXPECT_EQ(Shows(), "Second");
    EXPECT_FLOAT_EQ(Height(), kAbove.y) << "the show animation starts again";
    StepSeconds(kSlide + 1.9f);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(Height(), kShown.y) << "still waiting out the second duration";
    // What remains is the last 0.1 s of display, the 0.5 s slide out and a small margin.
    StepSeconds(0.1f + kSlide + 0.05f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(manager.IsNotifying());
}

TEST_F(NotificationsTest, AMessageNotForcedIsDroppedWhileOneIsShownAndShownAfterwards) {
    auto& manager = Build();
    manager.Notify("First", 0.5f, NotificationIconType::Idle, false);
    manager.Notify("Dropped", 0.5f, NotificationIconType::Idle, false);
    EXPECT_EQ(Shows(), "First");
    // The first message needs 0.5 s in, 0.5 s on display and 0.5 s out. The assertion after it
    // stops the test early, since an unforced message sent while one is still showing would be
    // dropped.
    StepSeconds(2 * kSlide + 0.5f + 0.05f);
    ASSERT_FALSE(manager.IsNotifying());
    manager.Notify("Next", 0.5f, NotificationIconType::Idle, false);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Shows(), "Next");
    EXPECT_EQ(Warnings(), 0) << "dropped without a message";
}

TEST_F(NotificationsTest, ANewMessageCancelsTheHideOfADismissedOne) {
    auto& manager = Build();
    manager.Notify("Old", 5.0f, NotificationIconType::Idle, true);
    StepSeconds(kSlide);
    Tap(_popup->GetGameObject());
    EXPECT_FALSE(_popup->IsShowing()) << "dismissed by the tap";
    EXPECT_TRUE(manager.IsNotifying()) << "until its hide animation ends";
    // The hide takes 0.5 s, so 0.3 s of it is left when the new message arrives. The 0.5 s step
    // that follows covers the moment when the old hide would have switched the popup off.
    StepSeconds(0.2f);
    manager.Notify("New", 2.0f, NotificationIconType::Idle, true);
    StepSeconds(kSlide);  // the old hide would have ended in here
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(manager.IsNotifying());
    EXPECT_EQ(Shows(), "New");
    StepSeconds(1.9f);
    EXPECT_TRUE(Shown()) << "the new message keeps its full time";
    StepSeconds(0.1f + kSlide + 0.05f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(manager.IsNotifying());
}

TEST_F(NotificationsTest, OnlyASwipeUpOfMoreThanTwentyPixelsDismisses) {
    // The first two cases bracket the threshold, with 25 pixels up dismissing and 15 not. The last
    // two are long enough but go down or sideways, so distance alone must not dismiss.
    struct Case {
        glm::vec2 by;
        bool dismissed;
    } cases[] = {{{0, 25}, true}, {{0, 15}, false}, {{0, -100}, false}, {{100, 0}, false}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "swipe " << c.by.x << ", " << c.by.y);
        auto& manager = Build(false);
        manager.Notify("Swipe me", 10.0f, NotificationIconType::Idle, true);
        Step();
        Swipe(_popup->GetGameObject(), c.by);
        EXPECT_EQ(_popup->IsShowing(), !c.dismissed);
        EXPECT_EQ(Shown(), !c.dismissed);
        EXPECT_EQ(manager.IsNotifying(), !c.dismissed);
        // The popup's grandparent is the canvas, so this removes the whole tree, and a frame
        // passes before the next case builds a new one.
        Platform::Destroy(_popup->GetGameObject().Parent()->Parent());
        Step();
    }
}

TEST_F(NotificationsTest, WhilePausedTheShowAnimationWaitsAndADismissalStillHides) {
    auto& manager = Build();
    SetTimeScale(0.0f);
    manager.Notify("Paused", 1.0f, NotificationIconType::Idle, true);
    StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(Height(), kAbove.y) << "the show animation stands still";
    EXPECT_TRUE(Shown());
    // None of the 3 s spent paused may count. From here the full 0.5 s slide and 1 s display still
    // have to run, so at 1.4 s the popup is up.
    SetTimeScale(1.0f);
    StepSeconds(kSlide + 0.9f);
    EXPECT_TRUE(Shown()) << "the display time starts once the show animation has ended";
    StepSeconds(0.1f + kSlide + 0.05f);
    EXPECT_FALSE(Shown());

    SetTimeScale(0.0f);
    manager.Notify("Dismissed", 10.0f, NotificationIconType::Idle, true);
    _popup->ForceQuit();
    StepSeconds(kSlide + 0.05f);
    EXPECT_FALSE(Shown()) << "the hide animation runs in real time";
    EXPECT_FALSE(manager.IsNotifying());
}

TEST_F(NotificationsTest, WithoutAnimationsThePopupShowsAndHidesAtOnce) {
    auto& manager = Build(false);
    manager.Notify("Plain", 1.0f, NotificationIconType::Idle, true);
    EXPECT_TRUE(Shown());
    // No slide is added here: at 0.95 s the 1 s message is still up, and at 1.05 s it is gone.
    StepSeconds(0.95f);
    EXPECT_TRUE(Shown());
    StepSeconds(0.1f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(manager.IsNotifying());

    manager.Notify("Tapped", 5.0f, NotificationIconType::Idle, true);
    Step();
    Tap(_popup->GetGameObject());
    EXPECT_FALSE(Shown()) << "a tap hides it at once";
    EXPECT_FALSE(manager.IsNotifying());
}

TEST_F(NotificationsTest, ACompletedAchievementShowsItsDescriptionForTwoSeconds) {
    using namespace Tessel::Modules::AchievementSystem;
    Build(false);
    auto& jump = ModulesTest::AddAsset<JumpAchievement>("Jumper");
    jump.description = "Twenty jumps!";
    // Two jumps complete the achievement, so the first AddJump() must show nothing and the second
    // must bring up the description.
    jump.jumpCount = 2;
    auto& achievements = ModulesTest::AddLive<AchievementManager>("Achievements");
    achievements.allAchievements = {&jump};
    achievements.Setup(nullptr);
    auto& shower = ModulesTest::AddLive<AchievementsNotification>("AchievementsNotification");

    jump.AddJump();
    EXPECT_FALSE(Shown());
    jump.AddJump();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Shows(), "Twenty jumps!");
    // The popup has no slide here, so 1.95 s and 2.05 s bracket the two seconds directly.
    StepSeconds(1.95f);
    EXPECT_TRUE(Shown());
    StepSeconds(0.1f);
    EXPECT_FALSE(Shown());

    shower.SetEnabled(false);
    jump.Complete();
    EXPECT_FALSE(Shown()) << "no longer listening once disabled";
}

}  // namespace
