// The aim marker in the real "Game" scene: the idle marker until the aim chooses a
// target, then the marker over the target's interact point in its colour; the idle marker
// again while the hero leaps to a point; a lost level fades the display out and hides it.
#include "player/PlayerUI.h"

#include <glm/geometric.hpp>

#include "core/GameManager.h"
#include "game/GameTestSupport.h"
#include "platform/camera/Camera.h"
#include "platform/data/ContentLibrary.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerAim.h"
#include "player/PlayerController.h"

namespace {

using Platform::Engine;

class PlayerUITest : public GameTest::EngineTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(library.Load(Engine::Assets(), errors));
        Engine::Scenes().SetSource(&library);
        ASSERT_TRUE(Engine::Scenes().LoadScene("Game"));
        // Level 4: one enemy ahead of the spawn point.
        Engine::Store().SaveInt(Tessel::Modules::LevelsSystem::LevelsManager::CurrentLevelKey, 4);
        levels = &Root("Tessel").AddComponent<Tessel::Modules::LevelsSystem::LevelsManager>();
        levels->Setup(nullptr);
        Step(2);
        ui = Engine::Scenes().FindFirst<Corvane::Player::PlayerUI>();
        ASSERT_NE(ui, nullptr);
        aim = ui->playerAim.Get();
        ASSERT_NE(aim, nullptr);
    }
    bool Shows(const Platform::Image* image) const {
        return image && image->GetGameObject().ActiveInHierarchy();
    }

    Platform::ContentLibrary library{CORVANE_CONTENT_DIR};
    std::vector<Platform::ContentError> errors;
    Corvane::Player::PlayerUI* ui = nullptr;
    Corvane::Player::PlayerAim* aim = nullptr;
};

TEST_F(PlayerUITest, TheMarkerFollowsTheChosenTargetAndTheIdleMarkerShowsWithout) {
    EXPECT_TRUE(Shows(ui->aimPointUIIdle.Get()));
    EXPECT_FALSE(Shows(ui->aimPointUI.Get()));
    // Walk toward the enemy until the aim chooses it.
    Engine::Input().SetScriptedJoystick({0.0f, 1.0f});
    for (int i = 0; i < 120 && !aim->NearestAimResult().IsActive; ++i)
        Step();
    Engine::Input().SetScriptedJoystick({0.0f, 0.0f});
    ASSERT_TRUE(aim->NearestAimResult().IsActive);
    Step(30);
    ASSERT_TRUE(aim->NearestAimResult().IsActive);
    EXPECT_FALSE(Shows(ui->aimPointUIIdle.Get()));
    ASSERT_TRUE(Shows(ui->aimPointUI.Get()));
    Corvane::Core::IAimTarget* target = aim->NearestAimResult().AimTarget.Get();
    ASSERT_NE(target, nullptr);
    const Platform::Camera* camera =
        Platform::Camera::Main(Engine::Scenes().ActiveScene().Services());
    ASSERT_NE(camera, nullptr);
    const glm::vec2 expected = glm::vec2(
        camera->WorldToScreenPoint(target->GetInteractPoint(aim->NearestAimResult().Hit.point)));
    const auto at = Platform::RectTransform::Of(ui->aimPointUI->GetGameObject())->ScreenPosition();
    ASSERT_TRUE(at.has_value());
    EXPECT_LT(glm::distance(*at, expected), 2.0f) << "settled over the target";
    EXPECT_EQ(ui->aimPointUI->color, target->AimColor());
}

TEST_F(PlayerUITest, ALostLevelFadesTheDisplayOutOverAQuarterSecondThenHidesIt) {
    Engine::Input().SetScriptedJoystick({0.0f, 1.0f});
    Step(5);
    Engine::Input().SetScriptedJoystick({0.0f, 0.0f});
    Tessel::Core::GameManager::Instance()->Lose();
    Step(6);  // a tenth of a second
    Platform::CanvasGroup* group = ui->canvasGroup.Get();
    ASSERT_NE(group, nullptr);
    EXPECT_GT(group->alpha, 0.2f);
    EXPECT_LT(group->alpha, 0.9f);
    EXPECT_TRUE(ui->GetGameObject().ActiveInHierarchy());
    Step(12);
    EXPECT_FALSE(ui->GetGameObject().ActiveInHierarchy());
}

}  // namespace
