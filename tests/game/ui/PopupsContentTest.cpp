// In the game's tests: the framework root's scene moves on to the level scene, whose
// content holds the game's own types.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/achievements/Achievement.h"
#include "modules/achievements/AchievementManager.h"
#include "platform/data/ContentLibrary.h"
#include "ui/PopupTestSupport.h"
#include "ui/ask/AskManager.h"
#include "ui/ask/AskPopup.h"
#include "ui/notifications/NotificationManager.h"
#include "ui/notifications/NotificationPopup.h"

namespace {

using namespace Tessel::Modules;

// The framework root's scene as shipped: its notification and question popups.
class PopupsContentTest : public UiTest::PopupTest {
protected:
    // The library is a member because the scene system keeps using it through the pointer, while
    // the errors are needed only during the load. No step is taken here, so a test first sees the
    // popups as set-up left them.
    void SetUp() override {
        std::vector<Platform::ContentError> errors;
        ASSERT_TRUE(library.Load(Platform::Engine::Assets(), errors));
        Platform::Engine::Scenes().SetSource(&library);
        ASSERT_TRUE(Platform::Engine::Scenes().LoadScene("Splash"));
    }

    Platform::ContentLibrary library{CORVANE_CONTENT_DIR};
};

TEST_F(PopupsContentTest, TheNotificationPopupShowsAnAchievementAndLeaves) {
    auto* notifications = NotificationSystem::NotificationManager::Instance();
    ASSERT_NE(notifications, nullptr);
    auto* popup = notifications->notificationPopup.Get();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf()) << "hidden at set-up";
    EXPECT_EQ(notifications->IconOf(NotificationSystem::NotificationIconType::Warning),
              "NotificationWarning");

    auto* achievements = AchievementSystem::AchievementManager::Instance();
    ASSERT_NE(achievements, nullptr);
    ASSERT_FALSE(achievements->allAchievements.empty());
    Step();
    achievements->allAchievements.front()->Complete();
    // No step runs after Complete(), so the achievement has to reach the notification manager and
    // bring up the popup within that one call.
    ASSERT_TRUE(popup->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup->text->text, achievements->allAchievements.front()->Description());
    EXPECT_EQ(popup->iconImage->sprite, "NotificationIdle");
    // The position is read after ten steps, not at the moment the popup appears. The y axis grows
    // upwards, so a large y means near the top.
    Step(10);
    auto rect = Platform::RectTransform::Of(popup->GetGameObject())->ScreenRect();
    ASSERT_TRUE(rect.has_value());
    EXPECT_GT(rect->y, 1000.0f) << "at the top of the screen";
    // Nothing dismisses the popup: it has to leave by itself within these three seconds.
    StepSeconds(3.0f);
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
    EXPECT_FALSE(notifications->IsNotifying());
    EXPECT_FALSE(log.Contains("", Platform::LogLevel::Error));
}

TEST_F(PopupsContentTest, TheQuestionPopupFreezesTheGameUntilATapAnswersIt) {
    auto* ask = AskSystem::AskManager::Instance();
    ASSERT_NE(ask, nullptr);
    auto* popup = ask->askPopup.Get();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());

    // The value -1 stands for no answer yet. Both callbacks write to this local by reference, so
    // they must not be called after the test returns.
    int chosen = -1;
    ask->Ask(AskSystem::Question(
                 "Ready?",
                 {AskSystem::QuestionAnswer("YES!", {0, 0.7f, 0.3f, 1}, [&] { chosen = 0; }),
                  AskSystem::QuestionAnswer("NO!", {0.9f, 0.2f, 0.2f, 1}, [&] { chosen = 1; })}),
             true, false);
    // The freeze is immediate: no step lies between asking and this check.
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
    StepSeconds(0.5f);
    ASSERT_EQ(popup->Buttons().size(), 2u);
    auto& no = popup->Buttons()[1]->GetGameObject();
    // The buttons keep the order of the answers, laid out from left to right, so index 1 is "NO!"
    // and sets chosen to 1.
    EXPECT_GT(Centre(no).x, Centre(popup->Buttons()[0]->GetGameObject()).x);
    Tap(no);
    EXPECT_EQ(chosen, 1);
    // Game time runs again as soon as the tap has answered, while the popup itself gets another
    // half second to close.
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    StepSeconds(0.5f);
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
    EXPECT_FALSE(log.Contains("", Platform::LogLevel::Error));
}

}  // namespace
