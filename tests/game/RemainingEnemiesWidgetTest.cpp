// The count of enemies left: listened to only while enabled, never twice, and safe when
// the registry goes first.
#include "enemies/EnemyManager.h"
#include "game/GameTestSupport.h"
#include "game/ui/RemainingEnemiesWidget.h"
#include "platform/ui/Text.h"

namespace {

using Corvane::EnemySystem::EnemyManager;
using Corvane::UI::RemainingEnemiesWidget;

class RemainingEnemiesWidgetTest : public GameTest::EngineTest {
protected:
    // The registry exists before the widget, and the label is switched off before the widget is
    // added. The widget is therefore first enabled when a test activates the label, with its text
    // reference already set.
    void SetUp() override {
        registryObject = &Root("EnemyManager");
        registry = &registryObject->AddComponent<EnemyManager>();
        label = &Root("Label");
        label->SetActive(false);
        text = &label->AddComponent<Platform::Text>();
        text->text = "-";
        widget = &label->AddComponent<RemainingEnemiesWidget>();
        widget->remainingEnemiesText.Reset(text);
    }

    Platform::GameObject* registryObject = nullptr;
    EnemyManager* registry = nullptr;
    Platform::GameObject* label = nullptr;
    Platform::Text* text = nullptr;
    RemainingEnemiesWidget* widget = nullptr;
};

TEST_F(RemainingEnemiesWidgetTest, ShowsTheCountOnEnableAndEachChangeWhileEnabled) {
    label->SetActive(true);
    // No event has been raised yet, so the "0" that replaces the "-" from SetUp comes from
    // enabling alone.
    EXPECT_EQ(text->text, "0") << "the registry's count at once";
    registry->OnRemainingEnemyChanged.Invoke(3);
    EXPECT_EQ(text->text, "3");
    registry->OnRemainingEnemyChanged.Invoke(0);
    EXPECT_EQ(text->text, "0");

    label->SetActive(false);
    EXPECT_EQ(registry->OnRemainingEnemyChanged.Count(), 0u);
    registry->OnRemainingEnemyChanged.Invoke(7);
    EXPECT_EQ(text->text, "0") << "a disabled widget does not listen";
}

// A subscription left behind in each of the three rounds would make the final count 4 instead of
// 1.
TEST_F(RemainingEnemiesWidgetTest, EnablingAgainListensOnce) {
    for (int i = 0; i < 3; ++i) {
        label->SetActive(true);
        label->SetActive(false);
    }
    label->SetActive(true);
    EXPECT_EQ(registry->OnRemainingEnemyChanged.Count(), 1u);
}

TEST_F(RemainingEnemiesWidgetTest, TheRegistryGoingFirstLeavesNothingToUnsubscribe) {
    label->SetActive(true);
    Platform::Destroy(registryObject);
    // The step lets the destruction take effect before the label is touched, so both the disabling
    // and the enabling run without a registry. The fixture's registry pointers must not be used
    // from here on.
    Step(1);
    label->SetActive(false);
    label->SetActive(true);
    EXPECT_EQ(text->text, "0") << "no registry: the label keeps what it showed";
}

}  // namespace
