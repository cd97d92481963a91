/*
 * Loads a menu scene from a JSON fixture and plays it through its own buttons, so the content and
 * the menu code are tested together. Load builds the objects and hands them to the active scene; M
 * and Press then reach menus and buttons by their path under the canvas.
 */
#include <gtest/gtest.h>

#include "platform/data/ContentLibrary.h"
#include "platform/ui/Button.h"
#include "ui/UiTestSupport.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuManager.h"

namespace {

using namespace Tessel::UI::MenuSystem;

// The menus as content writes them: a start menu whose button opens the pause menu, which
// scales in over half a second while the game is paused and closes itself from its own
// button.
class MenusFixtureTest : public UiTest::UiTest {
protected:
    void Load() {
        Platform::ContentLibrary library(CORVANE_CONTENT_DIR);
        std::vector<std::unique_ptr<Platform::GameObject>> roots;
        std::vector<Platform::ContentError> errors;
        ASSERT_TRUE(library.BuildSceneFile(
            std::string(CORVANE_TEST_DIR) + "/ui/fixtures/Menus.json", roots, errors))
            << (errors.empty() ? "" : errors[0].message);
        // Taken before the roots are moved away. The scene owns the object from then on, and this
        // pointer only refers to it.
        canvas = roots[0].get();
        Platform::Engine::Scenes().ActiveScene().AddRoots(std::move(roots));
    }
    Menu& M(const char* path) { return *canvas->Find(path)->GetComponent<Menu>(); }
    void Press(const char* path) { canvas->Find(path)->GetComponent<Platform::Button>()->Click(); }

    Platform::GameObject* canvas = nullptr;
};

TEST_F(MenusFixtureTest, PauseMenuOpensFromTheStartMenuWhilePausedAndClosesItself) {
    ASSERT_NO_FATAL_FAILURE(Load());
    Menu& start = M("Start");
    Menu& pause = M("Pause");
    EXPECT_TRUE(start.GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(start.GetComponent<Platform::CanvasGroup>()->alpha, 1.0f);
    EXPECT_FLOAT_EQ(start.GetComponent<Platform::RectTransform>()->anchoredPosition.y, 0.0f);
    EXPECT_FALSE(pause.GetGameObject().ActiveSelf());

    // With time stopped before the press, an animation on scaled time would stay at its start and
    // fail the checks below.
    SetTimeScale(0.0f);
    Press("Start/PauseButton");
    EXPECT_FALSE(start.GetGameObject().ActiveSelf());
    EXPECT_TRUE(pause.GetGameObject().ActiveSelf());
    // Thirty steps make up the half second, so 15 steps bring the scale to 0.5. The 16 that follow
    // go one step past the end.
    Step(15);
    EXPECT_NEAR(pause.GetGameObject().GetTransform().LocalScale().x, 0.5f, 1e-4);
    Step(16);
    EXPECT_FLOAT_EQ(pause.GetGameObject().GetTransform().LocalScale().x, 1.0f);

    Press("Pause/Resume");
    EXPECT_FALSE(pause.IsOpen());
    EXPECT_FALSE(pause.GetGameObject().ActiveSelf()) << "no close animation: at once";
}

}  // namespace
