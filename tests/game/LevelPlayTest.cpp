// Each level template played headless from the first joystick push, as a player would:
// the joystick and the aim button only, steering by where the targets are.

#include <glm/geometric.hpp>

#include "core/events/GameEvents.h"
#include "game/GameTestSupport.h"
#include "game/LevelManager.h"
#include "platform/data/ContentLibrary.h"
#include "player/PlayerController.h"

namespace {

using Platform::Engine;

class LevelPlayTest : public GameTest::EngineTest {
protected:
    void Frame(int frames = 1) { Step(frames, frameTime); }
    // Frames of this fixture's frame time that make up `seconds`.
    int Frames(float seconds) const { return static_cast<int>(seconds / frameTime + 0.5f); }
    void Load(int level) {
        ASSERT_TRUE(library.Load(Engine::Assets(), errors));
        Engine::Scenes().SetSource(&library);
        ASSERT_TRUE(Engine::Scenes().LoadScene("Game"));
        Engine::Store().SaveInt(Tessel::Modules::LevelsSystem::LevelsManager::CurrentLevelKey,
                                level);
        levels = &Root("Tessel").AddComponent<Tessel::Modules::LevelsSystem::LevelsManager>();
        levels->Setup(nullptr);
        hero = Engine::Scenes().FindFirst<Corvane::Player::PlayerController>();
        ASSERT_NE(hero, nullptr);
        Step(2);
    }
    std::string Marked() const {
        const auto& aim = hero->CurrentAim();
        if (!aim.IsActive)
            return "-";
        auto* c = dynamic_cast<const Platform::Component*>(aim.AimTarget.Get());
        return c ? c->GetGameObject().Path() : "?";
    }
    glm::vec3 Position() const { return hero->GetTransform().Position(); }
    Tessel::Core::GameState State() const {
        return Tessel::Core::GameManager::Instance()->CurrentState();
    }
    glm::vec3 Where(const std::string& path) const {
        auto* o = Engine::Scenes().ActiveScene().Find(path);
        return o ? o->GetTransform().Position() : glm::vec3(0.0f);
    }
    // Walks towards the object at `path` (the joystick is camera-relative and the camera
    // looks along +z) until the crosshair marks `marked` (default: that object).
    bool SteerUntilMarked(const std::string& path, std::string marked = {}, int maxFrames = 240) {
        if (marked.empty())
            marked = path;
        for (int i = 0; i < maxFrames; ++i) {
            if (Marked() == marked) {
                Engine::Input().SetScriptedJoystick({0.0f, 0.0f});
                return true;
            }
            glm::vec3 d = Where(path) - Position();
            glm::vec2 dir(d.x, d.z);
            Engine::Input().SetScriptedJoystick(glm::length(dir) > 1e-3f ? glm::normalize(dir)
                                                                         : glm::vec2(0.0f));
            Frame();
        }
        Engine::Input().SetScriptedJoystick({0.0f, 0.0f});
        return Marked() == marked;
    }
    // Walks with `deflection` until the crosshair marks `path`; false after maxFrames.
    bool WalkUntilMarked(glm::vec2 deflection, const std::string& path, int maxFrames = 240) {
        Engine::Input().SetScriptedJoystick(deflection);
        for (int i = 0; i < maxFrames; ++i) {
            Frame();
            if (Marked() == path) {
                Engine::Input().SetScriptedJoystick({0.0f, 0.0f});
                return true;
            }
        }
        Engine::Input().SetScriptedJoystick({0.0f, 0.0f});
        return false;
    }
    // Presses the aim button and waits until the hero is idle and grounded again.
    bool Leap(int maxFrames = 240) {
        Engine::Input().ScriptedAimPress();
        Frame();
        Engine::Input().ScriptedAimRelease();
        if (!hero->IsLeaping())
            return false;
        int settled = 0;
        for (int i = 0; i < maxFrames && settled < 5; ++i) {
            Frame();
            settled = !hero->IsLeaping() && hero->IsGrounded() ? settled + 1 : 0;
        }
        return settled >= 5;
    }

    Platform::ContentLibrary library{CORVANE_CONTENT_DIR};
    std::vector<Platform::ContentError> errors;
    Corvane::Player::PlayerController* hero = nullptr;
    float frameTime = 1.0f / 60.0f;
};

// The same plays at frames of 1/60 s and at a spike-sized 0.1 s.
class LevelPlayAtFrameTime : public LevelPlayTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override { frameTime = GetParam(); }
};

bool Active(const std::string& path) {
    auto* o = Engine::Scenes().ActiveScene().Find(path);
    return o && o->ActiveInHierarchy();
}

// Walking and leaping: onto a walk point over a gap, onto a walkway, along it to its end
// and over to the walk point on the far floor.
TEST_P(LevelPlayAtFrameTime, LevelOneLeapsToAWalkPointAWalkwayAndTheFarSide) {
    Load(1);
    ASSERT_TRUE(WalkUntilMarked({0, 1}, "Level 1/WalkPoint"));
    EXPECT_EQ(State(), Tessel::Core::GameState::InGame);
    ASSERT_TRUE(Leap());
    EXPECT_LT(glm::distance(Position(), Where("Level 1/WalkPoint/Point")), 0.6f);

    ASSERT_TRUE(WalkUntilMarked({0, 1}, "Level 1/WalkPath", Frames(1.0f)));
    ASSERT_TRUE(Leap());
    EXPECT_EQ(hero->CurrentWalkPathObject(),
              Engine::Scenes().ActiveScene().Find("Level 1/WalkPath"));
    EXPECT_NEAR(Position().y, Where("Level 1/WalkPath").y, 0.05f);

    // Steered along the walkway: pushing sideways and forward keeps the hero on it.
    Engine::Input().SetScriptedJoystick(glm::normalize(glm::vec2(0.6f, 1.0f)));
    Frame(Frames(2.5f));
    Engine::Input().SetScriptedJoystick({0, 0});
    EXPECT_NEAR(Position().x, 0.0f, 0.05f);
    EXPECT_NEAR(Position().y, Where("Level 1/WalkPath").y, 0.05f);
    // Held at the end: within one frame's walk of it.
    EXPECT_NEAR(Position().z, Where("Level 1/WalkPath/End").z, 0.1f + 5.0f * frameTime);

    ASSERT_TRUE(WalkUntilMarked({0, 1}, "Level 1/WalkPoint 2", Frames(0.5f)));
    ASSERT_TRUE(Leap());
    EXPECT_LT(glm::distance(Position(), Where("Level 1/WalkPoint 2/Point")), 0.6f);
    EXPECT_TRUE(hero->IsAlive());
    EXPECT_EQ(State(), Tessel::Core::GameState::InGame);  // the win waits for enemies
}

// Money: a leap to a bill picks it up, a walk point carries another, the moving walk
// point starts moving once landed on and carries the hero to where the far side shows.
TEST_F(LevelPlayTest, LevelTwoPicksUpBillsAndRidesTheMovingWalkPoint) {
    Load(2);
    ASSERT_EQ(Marked(), "Level 2/MoneyBill 1");
    ASSERT_TRUE(Leap());
    EXPECT_FALSE(Active("Level 2/MoneyBill 1"));
    EXPECT_TRUE(Active("Level 2/MoneyBill 2"));

    ASSERT_TRUE(SteerUntilMarked("Level 2/WalkPoint"));
    ASSERT_TRUE(Leap());
    EXPECT_FALSE(Active("Level 2/MoneyBill 3"));

    const glm::vec3 platformStart = Where("Level 2/WalkPointMoving");
    ASSERT_TRUE(WalkUntilMarked({0, 1}, "Level 2/WalkPointMoving", 30));
    Step(30);
    EXPECT_EQ(Where("Level 2/WalkPointMoving"), platformStart) << "still until landed on";
    ASSERT_TRUE(Leap());
    const float landedPlatform = Where("Level 2/WalkPointMoving").z;
    const float landedHero = Position().z;
    Step(60);
    const float moved = Where("Level 2/WalkPointMoving").z - landedPlatform;
    EXPECT_GT(moved, 0.5f);
    EXPECT_NEAR(Position().z - landedHero, moved, 0.1f) << "carried along";

    ASSERT_TRUE(WalkUntilMarked({0, 0.05f}, "Level 2/WalkPoint 2", 180));
    ASSERT_TRUE(Leap());
    EXPECT_LT(glm::distance(Position(), Where("Level 2/WalkPoint 2/Point")), 0.6f);
    EXPECT_TRUE(hero->IsAlive());
}

class CountActions : public Tessel::Core::IGameActionListener {
public:
    int loses = 0;
    void OnGameAction(Tessel::Core::GameAction action) override {
        loses += action == Tessel::Core::GameAction::LoseGame;
    }
};

// Lasers: a leap carries the hero over the beam; walking back into it kills the hero
// once and loses the level.
TEST_P(LevelPlayAtFrameTime, LevelThreeLeapsOverTheBeamAndDiesWalkingBackIntoIt) {
    Load(3);
    CountActions actions;
    Tessel::Core::GameActionEvent::AddListener(&actions);
    ASSERT_TRUE(WalkUntilMarked({0, 1}, "Level 3/WalkPoint"));
    ASSERT_LT(Position().z, Where("Level 3/Laser/A").z);
    ASSERT_TRUE(Leap());
    EXPECT_TRUE(hero->IsAlive()) << "the leap passes over the beam";
    EXPECT_GT(Position().z, Where("Level 3/Laser/A").z);

    Engine::Input().SetScriptedJoystick({0, -1});
    Frame(Frames(1.0f));
    Engine::Input().SetScriptedJoystick({0, 0});
    Frame(Frames(1.0f));
    EXPECT_FALSE(hero->IsAlive());
    EXPECT_EQ(hero->CurrentStateName(), "PlayerLoseState");
    EXPECT_EQ(State(), Tessel::Core::GameState::Lose);
    EXPECT_EQ(actions.loses, 1);
    EXPECT_EQ(log.Count("Can't Lose"), 0) << "the beam asks for the loss once";
    Tessel::Core::GameActionEvent::RemoveListener(&actions);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, LevelPlayAtFrameTime, ::testing::Values(1.0f / 60.0f, 0.1f));

}  // namespace
