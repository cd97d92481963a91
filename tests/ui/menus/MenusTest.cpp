/*
 * Tests how menus open and close through MenuManager, with and without animations, and how menu
 * buttons drive them. Build creates a canvas with a manager and the described menus, wakes it, and
 * leaves it in _canvas; the helpers then find menus by name through the manager's single instance.
 * For that reason tests that build repeatedly destroy the old canvas before the next round.
 * MenuButtonTest adds buttons to the same setup and clicks them. Animated cases count steps,
 * thirty to a half-second animation, and often take one more so that completion has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "ui/UiTestSupport.h"
#include "ui/animation/AnimationItems.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuAnimation.h"
#include "ui/menus/MenuButton.h"
#include "ui/menus/MenuManager.h"

namespace {

using namespace Tessel::UI::MenuSystem;
using Tessel::Modules::AnimationSystem::FadeAnimationItem;
using Tessel::Modules::AnimationSystem::ScaleAnimationItem;

// With both flags false the menu gets no MenuAnimation component at all, which is a different case
// from having one with an empty list.
struct MenuSetup {
    std::string name;
    bool animatedOpen = false;   // a scale item, 0.5 s
    bool animatedClose = false;  // a fade item played backwards, 0.5 s
};

// A canvas with a manager and one menu per setup, in order.
class MenusTest : public UiTest::UiTest {
protected:
    // toOpenAtStart is an index into setups; the default of -1 matches no menu. With
    // closeAllAtStart false, the menus begin open.
    MenuManager& Build(const std::vector<MenuSetup>& setups, bool closeAllAtStart = true,
                       int toOpenAtStart = -1) {
        auto canvas = Platform::GameObject::Create("Canvas");
        auto& manager = canvas->AddComponent<MenuManager>();
        manager.closeAllAtStart = closeAllAtStart;
        for (std::size_t i = 0; i < setups.size(); ++i) {
            auto o = Element(setups[i].name);
            auto& menu = o->AddComponent<Menu>();
            menu.menuName = setups[i].name;
            // Leaves closeAllAtStart as the one setting here that closes menus at the start.
            menu.deactivateAtStart = false;
            o->GetComponent<Platform::RectTransform>()->anchoredPosition = {40, 40};
            // A deliberately odd alpha: 1 later shows that an open or a close has set it, while
            // 0.3 shows that nothing has touched it yet.
            o->GetComponent<Platform::CanvasGroup>()->alpha = 0.3f;
            if (setups[i].animatedOpen || setups[i].animatedClose) {
                auto& anim = o->AddComponent<MenuAnimation>();
                if (setups[i].animatedOpen) {
                    auto& scale = o->AddComponent<ScaleAnimationItem>();
                    // The item must wait for the menu to play it, not start by itself on waking.
                    scale.playAtStart = false;
                    scale.target = o->GetComponent<Platform::RectTransform>();
                    anim.openAnimation.emplace_back(&scale);
                }
                if (setups[i].animatedClose) {
                    auto& fade = o->AddComponent<FadeAnimationItem>();
                    fade.playAtStart = false;
                    fade.canvasGroup = o->GetComponent<Platform::CanvasGroup>();
                    anim.closeAnimation.emplace_back(&fade);
                }
            }
            if (static_cast<int>(i) == toOpenAtStart)
                manager.toOpenAtStart = &menu;
            canvas->AddChild(std::move(o));
        }
        _canvas = &Wake(std::move(canvas));
        return *_canvas->GetComponent<MenuManager>();
    }
    // Uses the manager's own lookup, so the name must be registered, and of two menus with one
    // name it returns the first. Menus that are switched off are found as well.
    Menu& M(const std::string& name) {
        Menu* m = nullptr;
        EXPECT_TRUE(MenuManager::Instance()->TryGetMenu(name, m)) << name;
        return *m;
    }
    bool On(const std::string& name) { return M(name).GetGameObject().ActiveSelf(); }
    float Alpha(const std::string& name) {
        return M(name).GetComponent<Platform::CanvasGroup>()->alpha;
    }
    float Scale(const std::string& name) {
        return M(name).GetGameObject().GetTransform().LocalScale().x;
    }
    int Sibling(const std::string& name) { return M(name).GetGameObject().SiblingIndex(); }

    Platform::GameObject* _canvas = nullptr;
};

TEST_F(MenusTest, AtStartOnlyTheMenuToOpenIsOnWithFullAlphaAndNoAnimation) {
    Build({{"Start", true, true}, {"Game", true}, {"Pause"}}, true, 0);
    EXPECT_TRUE(On("Start"));
    EXPECT_FALSE(On("Game"));
    EXPECT_FALSE(On("Pause"));
    EXPECT_TRUE(M("Start").IsOpen());
    EXPECT_FALSE(M("Game").IsOpen());
    EXPECT_FLOAT_EQ(Alpha("Start"), 1.0f);
    EXPECT_FLOAT_EQ(Scale("Start"), 1.0f) << "opened at once: no scale animation";
    // Opening moves the menu to the end of its siblings: the last index of three is 2.
    EXPECT_EQ(Sibling("Start"), 2);
    EXPECT_EQ(Platform::Engine::Tweens().Count(), 0u);
}

TEST_F(MenusTest, SetupResetsThePositionAndDeactivatesWhenAsked) {
    auto canvas = Platform::GameObject::Create("Canvas");
    canvas->AddComponent<MenuManager>().closeAllAtStart = false;
    struct Case {
        // The middle case sets neither flag, so the menu stays on at x 40. The first shows that
        // the position is reset even on a menu that ends up switched off.
        bool deactivateAtStart, resetPosAtStart, on;
        float x;
    } cases[] = {{true, true, false, 0}, {false, false, true, 40}, {false, true, true, 0}};
    for (int i = 0; i < 3; ++i) {
        auto o = Element("M" + std::to_string(i));
        auto& m = o->AddComponent<Menu>();
        m.menuName = o->Name();
        m.deactivateAtStart = cases[i].deactivateAtStart;
        m.resetPosAtStart = cases[i].resetPosAtStart;
        o->GetComponent<Platform::RectTransform>()->anchoredPosition = {40, 40};
        canvas->AddChild(std::move(o));
    }
    Wake(std::move(canvas));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        std::string n = "M" + std::to_string(i);
        EXPECT_EQ(On(n), cases[i].on);
        EXPECT_EQ(M(n).IsOpen(), cases[i].on);
        EXPECT_FLOAT_EQ(M(n).GetComponent<Platform::RectTransform>()->anchoredPosition.x,
                        cases[i].x);
    }
}

TEST_F(MenusTest, NotForcedOpenOfAnOpenMenuDoesNothingForcedOpenReapplies) {
    Build({{"A"}, {"B"}}, false);
    auto& a = M("A");
    // A marker value: an open that did any work would set alpha to 1.
    a.GetComponent<Platform::CanvasGroup>()->alpha = 0.2f;
    MenuManager::Instance()->TryOpen("A");
    EXPECT_FLOAT_EQ(Alpha("A"), 0.2f);
    EXPECT_EQ(Sibling("A"), 0);

    // Switches the object off without going through Close, so the forced open has to restore the
    // object as well as the alpha.
    a.GetGameObject().SetActive(false);
    a.Open(true);
    EXPECT_TRUE(On("A"));
    EXPECT_FLOAT_EQ(Alpha("A"), 1.0f);
    EXPECT_EQ(Sibling("A"), 1) << "brought to the front";
}

TEST_F(MenusTest, AnEmptyCloseListClosesAtOnceThoughTheOpenIsAnimated) {
    Build({{"A", true, false}}, false);
    MenuManager::Instance()->TryClose("A");
    EXPECT_FALSE(On("A"));
    EXPECT_FALSE(M("A").IsOpen());

    MenuManager::Instance()->TryOpen("A");
    EXPECT_TRUE(On("A")) << "an animated open switches the object on at once";
    EXPECT_FLOAT_EQ(Scale("A"), 0.0f);
    EXPECT_FLOAT_EQ(Alpha("A"), 0.3f) << "alpha reaches 1 only at the end";
    // Thirty steps finish the scale; alpha is set by the completion, which is checked one step
    // later.
    Step(30);
    EXPECT_FLOAT_EQ(Scale("A"), 1.0f);
    Step();
    EXPECT_FLOAT_EQ(Alpha("A"), 1.0f);
}

TEST_F(MenusTest, AnimatedCloseSwitchesOffOnlyWhenItEnds) {
    Build({{"A", false, true}}, false);
    MenuManager::Instance()->TryClose("A");
    EXPECT_FALSE(M("A").IsOpen());
    EXPECT_TRUE(On("A"));
    // The fade runs backwards from full alpha, so starting the close lifts alpha from the 0.3
    // given by Build to 1.
    EXPECT_FLOAT_EQ(Alpha("A"), 1.0f);
    Step(15);
    EXPECT_TRUE(On("A"));
    // 15 + 16 = 31 steps, one more than the animation lasts.
    Step(16);
    EXPECT_FALSE(On("A"));
}

TEST_F(MenusTest, ReopeningDuringTheCloseKeepsItOnAndRestartsTheOpenItems) {
    Build({{"A", true, true}}, false);
    MenuManager::Instance()->TryClose("A");
    Step(15);
    // Proves that the fade was under way; otherwise the unchanged alpha checked below would say
    // nothing.
    ASSERT_LT(Alpha("A"), 1.0f);
    MenuManager::Instance()->TryOpen("A");
    EXPECT_FLOAT_EQ(Scale("A"), 0.0f) << "the open items start from their start values";
    const float alphaWhenStopped = Alpha("A");
    Step(10);
    EXPECT_FLOAT_EQ(Alpha("A"), alphaWhenStopped) << "the close animation was stopped";
    // Forty steps since the reopen outlast both the 30-step open and the 15 steps the close had
    // left, so a leftover completion would have fired by now.
    Step(30);
    EXPECT_TRUE(On("A")) << "the close's completion must not switch a reopened menu off";
    EXPECT_TRUE(M("A").IsOpen());
    EXPECT_FLOAT_EQ(Scale("A"), 1.0f);
    EXPECT_FLOAT_EQ(Alpha("A"), 1.0f);
}

TEST_F(MenusTest, MenusAnimateAtTheSameSpeedWhilePaused) {
    // The step counts are the same in both rounds, so a menu that followed the time scale would
    // fail at 0.
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        SetTimeScale(timeScale);
        Build({{"Pause", true, true}}, true);
        MenuManager::Instance()->TryOpen("Pause");
        Step(15);
        EXPECT_NEAR(Scale("Pause"), 0.5f, 1e-4);
        Step(16);
        EXPECT_FLOAT_EQ(Alpha("Pause"), 1.0f);
        MenuManager::Instance()->TryClose("Pause");
        Step(31);
        EXPECT_FALSE(On("Pause"));
        // The old canvas and its manager must be gone before the next Build, because the lookups
        // go through one shared instance.
        Platform::Destroy(_canvas);
        Step();
    }
}

TEST_F(MenusTest, UnknownNamesAndDuplicateNames) {
    auto& manager = Build({{"A"}, {"A"}, {"B"}}, false);
    Menu* a = nullptr;
    ASSERT_TRUE(manager.TryGetMenu("A", a));
    EXPECT_EQ(&a->GetGameObject(), _canvas->Child(0)) << "the first menu of a name keeps it";
    Menu* none = nullptr;
    EXPECT_FALSE(manager.TryGetMenu("Shop", none));
    // A failed lookup leaves the caller's pointer null.
    EXPECT_EQ(none, nullptr);
    manager.TryOpen("Shop");
    manager.TryClose("Shop");
    EXPECT_TRUE(log.Lines().empty());

    auto* second = _canvas->Child(1)->GetComponent<Menu>();
    // The second A cannot be reached by name, but closing by pointer needs no lookup.
    manager.Close(second);
    EXPECT_FALSE(second->GetGameObject().ActiveSelf()) << "still reachable by reference";
}

// ---- the menu button ----

class MenuButtonTest : public MenusTest {
protected:
    // The Button is added first, on the same object, and is the control that Press clicks. Since
    // the parent is already awake, the fields are filled in before AddChild attaches the object.
    MenuButton& AddButton(Platform::GameObject& parent, MenuButton::MenuButtonType type,
                          std::vector<std::string> toOpen, std::vector<std::string> toClose) {
        auto o = Platform::GameObject::Create("Button");
        o->AddComponent<Platform::Button>();
        auto& b = o->AddComponent<MenuButton>();
        b.menuButtonType = type;
        b.toOpen = std::move(toOpen);
        b.toClose = std::move(toClose);
        b.clickSound = false;
        return *parent.AddChild(std::move(o)).GetComponent<MenuButton>();
    }
    void Press(MenuButton& b) { b.GetComponent<Platform::Button>()->Click(); }
};

TEST_F(MenuButtonTest, CustomOpensEveryNameFirstThenClosesSkippingEmptyOnes) {
    using T = MenuButton::MenuButtonType;
    // Each round starts with Game open and Pause closed. In the third case Pause is opened and
    // then closed, so it ends closed; the opposite order would leave it open. In the fourth the
    // unknown name is passed over and Game stays as it was.
    struct Case {
        std::vector<std::string> toOpen, toClose;
        bool pause, game;
    } cases[] = {
        {{"Pause", ""}, {"Game", ""}, true, false},
        {{"", "Pause"}, {"", ""}, true, true},
        // The same name in both: opened, then closed.
        {{"Pause", ""}, {"Pause", "Game"}, false, false},
        {{"Nowhere", ""}, {"", ""}, false, true},
    };
    for (auto& c : cases) {
        Build({{"Game"}, {"Pause"}}, true, 0);
        auto& b = AddButton(*_canvas, T::Custom, c.toOpen, c.toClose);
        Press(b);
        EXPECT_EQ(M("Pause").IsOpen(), c.pause);
        EXPECT_EQ(M("Game").IsOpen(), c.game);
        Platform::Destroy(_canvas);
        Step();
    }
    // Counts all four rounds, so neither the empty names nor the unknown one may warn.
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(MenuButtonTest, CloseMeClosesTheMenuAroundItAndNoneDoesNothing) {
    using T = MenuButton::MenuButtonType;
    Build({{"Win"}, {"Lose"}}, false);
    // The extra panel puts the button two levels below the menu, so looking only at the direct
    // parent would not find Win.
    auto& panel = M("Win").GetGameObject().AddChild(Platform::GameObject::Create("Panel"));
    auto& closeMe = AddButton(panel, T::CloseMe, {"", ""}, {"", ""});
    // The lists hold real names on purpose: Lose staying open shows that a None button ignores
    // them.
    auto& none = AddButton(M("Lose").GetGameObject(), T::None, {"Win", ""}, {"Lose", ""});
    Press(none);
    EXPECT_TRUE(M("Lose").IsOpen());
    Press(closeMe);
    EXPECT_FALSE(M("Win").IsOpen());
    EXPECT_TRUE(M("Lose").IsOpen());

    // Outside any menu a close-me button has nothing to close.
    auto& loose = AddButton(*_canvas, T::CloseMe, {"", ""}, {"", ""});
    // Lose is the only menu still open, so a stray close would show up there.
    Press(loose);
    EXPECT_TRUE(M("Lose").IsOpen());
}

TEST_F(MenuButtonTest, ClickLogsWhenAskedAndWarnsWithoutAManager) {
    // The holder has no MenuManager, so the click finds no manager to pass "Pause" to.
    auto holder = Platform::GameObject::Create("Holder");
    auto& o = Wake(std::move(holder));
    auto& b = AddButton(o, MenuButton::MenuButtonType::Custom, {"Pause", ""}, {"", ""});
    b.debugMode = true;
    Press(b);
    EXPECT_TRUE(log.Contains("Clicked on Button", Platform::LogLevel::Info));
    EXPECT_EQ(Warnings(), 1);
}

// The control can sit on another object and outlive the menu button bound to it.
TEST_F(MenuButtonTest, AControlThatOutlivesItsMenuButtonNoLongerCallsIt) {
    Build({{"Game"}, {"Pause"}}, true, 0);
    auto& control =
        _canvas->AddChild(Platform::GameObject::Create("Control")).AddComponent<Platform::Button>();
    auto o = Platform::GameObject::Create("Bound");
    auto& b = o->AddComponent<MenuButton>();
    // Set before the object joins the live canvas, so that the binding goes to this control and
    // not to one on the button's own object, which has none.
    b.button = &control;
    b.clickSound = false;
    b.toOpen = {"Pause"};
    auto& bound = _canvas->AddChild(std::move(o));
    control.Click();
    EXPECT_TRUE(M("Pause").IsOpen());

    // Pause is closed again first, so that a second click still reaching the destroyed button
    // would show as a reopened menu.
    M("Pause").Close(false);
    Platform::Destroy(&bound);
    Step();
    control.Click();
    EXPECT_FALSE(M("Pause").IsOpen());
}

TEST_F(MenuButtonTest, ButtonNames) {
    using T = MenuButton::MenuButtonType;
    // An empty first entry drops the Open part, even with "Pause" in second place. For CloseMe and
    // None the name shows the type and leaves the lists out.
    struct Case {
        T type;
        std::vector<std::string> toOpen, toClose;
        std::string name;
    } cases[] = {
        {T::Custom, {"Pause", ""}, {"Game", ""}, "Button - Open => Pause - Close => Game"},
        {T::Custom, {"", "Pause"}, {"Game", ""}, "Button - Close => Game"},
        {T::Custom, {"", ""}, {"", ""}, "Button"},
        {T::CloseMe, {"Pause", ""}, {"", ""}, "Menu Button - CloseMe"},
        {T::None, {"", ""}, {"", ""}, "Menu Button - None"},
    };
    for (auto& c : cases) {
        // Built on its own, with no game object around it, so the name has to come from the
        // button's fields alone.
        MenuButton b;
        b.menuButtonType = c.type;
        b.toOpen = c.toOpen;
        b.toClose = c.toClose;
        EXPECT_EQ(b.GetButtonName(), c.name);
    }
}

}  // namespace
