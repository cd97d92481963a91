// The levels screen of the content (LevelsScreen): seven levels, three to a page, the
// running level number at 5 and level 2 won with three stars.

#include "modules/levels/LevelsManager.h"
#include "ui/ScreenTestSupport.h"
#include "ui/levels/LevelsMenu.h"
#include "ui/pageslayout/PagesLayoutGroup.h"

using namespace Tessel::Modules::LevelsSystem;
using UI::LevelSlot;
using UI::LevelsMenu;

namespace {

class LevelsMenuTest : public UiTest::ScreenTest {
protected:
    // The saved progress and the level count must be in place before Setup, and the manager must
    // exist before the screen is placed. The assertion leaves only this method when it fails, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Open(bool endless = false) {
        Platform::Engine::Store().SaveInt("CurrentLevelKey", 5);
        Platform::Engine::Store().SaveInt("CurrentContinuesLevelKey", 5);
        Platform::Engine::Store().SetPrefInt("StarsLevel 2", 3);
        auto& levels = ModulesTest::AddLive<LevelsManager>("Levels");
        levels.levelsCount = 7;
        levels.endless = endless;
        levels.Setup(nullptr);
        menu = Place("LevelsScreen").GetComponent<LevelsMenu>();
        ASSERT_NE(menu, nullptr);
        Step(90);  // Start builds the slots; the strip glides to the current page
    }
    // Levels count from 1 and slots from 0, so level 5 is slot 4. A level outside the list makes
    // at() throw.
    LevelSlot& Slot(int level) { return *menu->Slots().at(static_cast<std::size_t>(level - 1)); }
    Platform::Button& ButtonOf(int level) { return *Slot(level).button; }

    // Null until Open has run; a plain pointer that does not own the screen.
    LevelsMenu* menu = nullptr;
};

TEST_F(LevelsMenuTest, SlotsUpToTheRunningLevelArePressableWithStarsAndTheCurrentIsMarked) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // Fatal on purpose: the loop below indexes seven slots and would throw on a shorter list.
    ASSERT_EQ(menu->Slots().size(), 7u);
    EXPECT_FALSE(menu->endlessLevelsObject->ActiveSelf());
    for (int level = 1; level <= 7; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(ButtonOf(level).interactable, level <= 5);
        EXPECT_EQ(Slot(level).nameText->text, std::to_string(level));
        EXPECT_EQ(Slot(level).StarCount(), level == 2 ? 3 : 0);
        EXPECT_EQ(Slot(level).selectedObject->ActiveSelf(), level == 5);
    }
    auto* pages = menu->pagesLayoutGroup.Get();
    // Seven levels at three a page fill 3 + 3 + 1, so three pages. Level 5 is on the second, with
    // 4 and 6.
    EXPECT_EQ(pages->PageCount(), 3);
    EXPECT_NEAR(pages->GetComponent<Platform::RectTransform>()->anchoredPosition.x,
                pages->GetXPosBasedOnPage(2), 1.0f)
        << "the page that holds level 5";
}

TEST_F(LevelsMenuTest, ATapOnAReachedSlotReplaysThatLevelAndAnUnreachedOneDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* levels = LevelsManager::Instance();
    EXPECT_FALSE(HitTestable(Slot(6).GetGameObject())) << "on the page in view, not pressable";
    EXPECT_TRUE(HitTestable(Slot(4).GetGameObject()));
    // The refused tap comes first, while no custom level is set. After the tap on slot 4 the flag
    // would be true either way.
    Tap(Centre(Slot(6).GetGameObject()));
    EXPECT_FALSE(levels->HasCustomLevelToOpen());
    EXPECT_EQ(log.Count("Clicked On Slot "), 0);

    Tap(Centre(Slot(4).GetGameObject()));
    EXPECT_TRUE(log.Contains("Clicked On Slot Level 4", Platform::LogLevel::Info));
    EXPECT_TRUE(levels->HasCustomLevelToOpen());
    EXPECT_EQ(levels->GetCurrentLevel()->LevelIndex(), 4);
}

TEST_F(LevelsMenuTest, EndlessModeShowsOnlyItsObject) {
    ASSERT_NO_FATAL_FAILURE(Open(true));
    // The saved progress is the same as in the other tests, so the endless flag alone accounts for
    // the missing slots and pages.
    EXPECT_TRUE(menu->Slots().empty());
    EXPECT_TRUE(menu->endlessLevelsObject->ActiveSelf());
    EXPECT_EQ(menu->pagesLayoutGroup->PageCount(), 0);
}

}  // namespace
