// The hero in the real "Game" scene: placed on its spawn point before the first frame,
// started by the joystick or the aim button once, animated while walking, and leaping
// through the on-screen crosshair.
#include <glm/geometric.hpp>

#include "core/events/GameEvents.h"
#include "game/GameTestSupport.h"
#include "platform/data/ContentLibrary.h"
#include "platform/mesh/MeshFilter.h"
#include "player/PlayerController.h"

namespace {

using Platform::Engine;

// Counts StartGame and skips other actions, so a test can tell one start from two, which the game
// state alone would not show.
class CountStarts : public Tessel::Core::IGameActionListener {
public:
    int starts = 0;
    void OnGameAction(Tessel::Core::GameAction action) override {
        if (action == Tessel::Core::GameAction::StartGame)
            ++starts;
    }
};

class HeroGameTest : public GameTest::EngineTest {
protected:
    // Brings up the real scene and leaves the hero ready, without running a frame. The content
    // must be loaded and set as the scene source before LoadScene can find "Game", and the
    // "Tessel" root exists only after that. The level number is stored before the levels manager
    // is added and set up. The function returns void because the ASSERT macros need that.
    void Load(int level = 1) {
        ASSERT_TRUE(library.Load(Engine::Assets(), errors));
        Engine::Scenes().SetSource(&library);
        ASSERT_TRUE(Engine::Scenes().LoadScene("Game"));
        // The framework's level progression, as the first scene would have left it.
        Engine::Store().SaveInt(Tessel::Modules::LevelsSystem::LevelsManager::CurrentLevelKey,
                                level);
        levels = &Root("Tessel").AddComponent<Tessel::Modules::LevelsSystem::LevelsManager>();
        levels->Setup(nullptr);
        Tessel::Core::GameActionEvent::AddListener(&starts);
        hero = Engine::Scenes().FindFirst<Corvane::Player::PlayerController>();
        ASSERT_NE(hero, nullptr);
    }
    // The listener was registered by address and is a member of the fixture, so it has to be
    // removed before the fixture is destroyed.
    void TearDown() override { Tessel::Core::GameActionEvent::RemoveListener(&starts); }
    Tessel::Core::GameState State() const {
        return Tessel::Core::GameManager::Instance()->CurrentState();
    }
    glm::vec3 Position() const { return hero->GetTransform().Position(); }

    Platform::ContentLibrary library{CORVANE_CONTENT_DIR};
    std::vector<Platform::ContentError> errors;
    Corvane::Player::PlayerController* hero = nullptr;
    CountStarts starts;
};

TEST_F(HeroGameTest, TheHeroStandsOnTheSpawnPointOfItsLevelFromTheFirstFrame) {
    Load(2);
    Step(1);
    const Platform::GameObject* spawn = Engine::Scenes().ActiveScene().Find("Level 2/Spawn");
    ASSERT_NE(spawn, nullptr);
    EXPECT_LT(glm::distance(Position(), spawn->GetTransform().Position()), 0.05f);
    EXPECT_EQ(hero->CurrentStateName(), "PlayerIdleState");
    // Half a minute of nothing is not needed: thirty more frames without input show that the hero
    // neither sinks, slides nor falls off the spawn point.
    Step(30);
    EXPECT_LT(glm::distance(Position(), spawn->GetTransform().Position()), 0.05f);
    EXPECT_TRUE(hero->IsGrounded());
}

TEST_F(HeroGameTest, TheJoystickStartsTheGameFromAPushOfAFifth) {
    Load();
    Step(2);
    const glm::vec3 from = Position();
    // Just under the threshold: twenty frames at 0.19 move the hero but leave the game in PreGame.
    // At exactly 0.2 a single frame starts it, so the limit is inclusive.
    Engine::Input().SetScriptedJoystick({0.0f, 0.19f});
    Step(20);
    EXPECT_EQ(State(), Tessel::Core::GameState::PreGame);
    EXPECT_GT(Position().z, from.z + 0.1f) << "the hero walks with it all the same";
    Engine::Input().SetScriptedJoystick({0.0f, 0.2f});
    Step(1);
    EXPECT_EQ(State(), Tessel::Core::GameState::InGame);
    // The stick stays pushed for twenty more frames, which must not raise a second start.
    Step(20);
    EXPECT_EQ(starts.starts, 1);
}

TEST_F(HeroGameTest, AJoystickPushAndAnAimPressInOneFrameStartTheGameOnce) {
    Load();
    Step(2);
    // Both inputs are set before the same Step, and the button is released only after it, so that
    // one frame sees both. The ten frames that follow give a late second start time to show up.
    Engine::Input().SetScriptedJoystick({0.0f, 1.0f});
    Engine::Input().ScriptedAimPress();
    Step(1);
    Engine::Input().ScriptedAimRelease();
    Step(10);
    EXPECT_EQ(State(), Tessel::Core::GameState::InGame);
    EXPECT_EQ(starts.starts, 1);
}

TEST_F(HeroGameTest, WalkingSwingsTheLegsAndTheCrosshairLeapsToWhatItMarks) {
    Load();
    Step(2);
    const auto* torso = Engine::Scenes().ActiveScene().Find("Player/Model/Torso");
    ASSERT_NE(torso, nullptr);
    const auto* filter = torso->GetComponent<Platform::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    Engine::Input().SetScriptedJoystick({0.0f, 1.0f});
    // Keeps the peak of the two leg weights together over sixty frames, so the check depends
    // neither on which leg is forward nor on where the stride is at the last frame.
    float stride = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Step(1);
        stride = std::max(stride, filter->GetBlendShapeWeight("StrideL") +
                                      filter->GetBlendShapeWeight("StrideR"));
    }
    EXPECT_GT(stride, 50.0f) << "the walk clip drives the model's legs";
    Engine::Input().SetScriptedJoystick({0.0f, 0.0f});
    // A few frames with the stick at rest let the hero stop before the crosshair is read.
    Step(5);

    // Whatever the crosshair marks now, a press leaps to it and lands back in the idle state.
    const Corvane::Core::AimResult& aim = hero->CurrentAim();
    ASSERT_TRUE(aim.IsActive) << "the crosshair looks at something in the first level";
    Engine::Input().ScriptedAimPress();
    Step(1);
    Engine::Input().ScriptedAimRelease();
    EXPECT_TRUE(hero->IsLeaping());
    int frames = 0;
    // The cap of 180 frames turns a leap that never ends into a failed idle check below instead of
    // a test that hangs.
    while (hero->IsLeaping() && frames < 180) {
        Step(1);
        ++frames;
    }
    EXPECT_TRUE(hero->IsIdle());
    EXPECT_TRUE(hero->IsAlive());
}

}  // namespace
