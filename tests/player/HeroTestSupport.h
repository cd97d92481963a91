#pragma once
// A headless engine with a floor, a main camera, the on-screen controls and the hero
// built in code the way the hero template builds it: the tests steer the hero through
// the scripted joystick and aim button and read the outcome from the scene.

#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/contracts/IAimTarget.h"
#include "game/contracts/IWebShoot.h"
#include "platform/app/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/controls/Joystick.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/motor/CharacterMotor.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "player/PlayerAim.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "player/PlayerTimeScale.h"

namespace HeroTest {

using namespace Platform;
using namespace Corvane;

constexpr int kGroundLayer = 9;
constexpr int kPathLayer = 10;
constexpr int kTargetLayer = 11;
constexpr int kObstacleLayer = 13;

// An aimable object with the priority a test gives it; leaps go to the hit point.
class TestTarget : public Component, public Core::IAimTarget {
public:
    int priority = 0;
    int markedCount = 0;  // times SetAsMainTarget(true) was called
    int Priority() const override { return priority; }
    const std::string& AimSprite() const override { return _sprite; }
    glm::vec4 AimColor() const override { return glm::vec4(1.0f); }
    bool IsMainTarget() const override { return _main; }
    void SetAsMainTarget(bool value) override {
        if (value)
            ++markedCount;
        _main = value;
    }
    glm::vec3 GetInteractPoint(const glm::vec3& point) override { return point; }

private:
    std::string _sprite;
    bool _main = false;
};

// A web-shoot object: counts the projectiles that reached it.
class TestShootTarget : public TestTarget, public Core::IWebShoot {
public:
    int shots = 0;
    void GotShoot() override { ++shots; }
};

class HeroScene : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& floor = Make("Floor", {0.0f, -0.5f, 0.0f}, kGroundLayer);
        floor.AddComponent<BoxCollider>().SetSize({80.0f, 1.0f, 80.0f});

        GameObject& cam = Make("Main Camera", {0.0f, 14.0f, -9.0f});
        cam.SetTag("MainCamera");
        cam.GetTransform().SetLocalEulerAngles({55.0f, 0.0f, 0.0f});
        camera = &cam.AddComponent<Camera>();

        GameObject& controls = Make("Controls");
        joystick = &controls.AddComponent<Platform::Joystick>();
        aimButton = &controls.AddComponent<AimButton>();
    }

    GameObject& Make(const std::string& name, const glm::vec3& position = glm::vec3(0.0f),
                     int layer = 0, GameObject* parent = nullptr) {
        GameObject& o =
            parent ? parent->AddChild(GameObject::Create(name)) : scene.CreateObject(name);
        o.GetTransform().SetLocalPosition(position);
        o.SetLayer(layer);
        return o;
    }

    // The hero standing at `position`; `configure` tunes it before it wakes.
    template <typename Configure>
    Player::PlayerController& MakeHero(const glm::vec3& position, Configure configure) {
        GameObject& root = Make("Player", position, 8);
        root.SetTag("Player");
        root.SetActive(false);
        CapsuleCollider& capsule = root.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.35f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0.0f, 0.9f, 0.0f});
        motor = &root.AddComponent<CharacterMotor>();
        timeScale = &root.AddComponent<Player::PlayerTimeScale>();
        input = &root.AddComponent<Player::PlayerInput>();
        input->joystick.Reset(joystick);
        input->aimButton.Reset(aimButton);
        aim = &root.AddComponent<Player::PlayerAim>();
        aim->aimLayer = LayerMask{(1u << kTargetLayer) | (1u << kPathLayer)};
        aim->obstacleLayer = LayerMask::Of(kObstacleLayer);
        player = &root.AddComponent<Player::PlayerController>();
        player->walkPathLayer = LayerMask::Of(kPathLayer);
        player->normalGroundLayer = LayerMask::Of(kGroundLayer);
        player->playerTimeScale.Reset(timeScale);
        body = &Make("Model", glm::vec3(0.0f), 8, &root);
        player->playerJumpToPointState.body.Reset(body);
        player->playerJumpToPointState.jumpCurve =
            AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.5f}, {1.0f, 0.0f}});
        configure(*player);
        root.SetActive(true);
        return *player;
    }
    Player::PlayerController& MakeHero(const glm::vec3& position = glm::vec3(0.0f)) {
        return MakeHero(position, [](Player::PlayerController&) {});
    }

    // A feedback set that only waits a second, so a test sees it playing.
    FeedbackPlayer& Feedbacks(const std::string& name) {
        FeedbackPlayer& f = Make(name).AddComponent<FeedbackPlayer>();
        FeedbackEffect wait;
        wait.kind = FeedbackEffectKind::Wait;
        wait.duration = 1.0f;
        f.effects.push_back(wait);
        return f;
    }

    // A box target of `priority` on the target layer.
    template <typename T = TestTarget>
    T& Target(const std::string& name, const glm::vec3& position, int priority,
              const glm::vec3& size = glm::vec3(1.0f)) {
        GameObject& o = Make(name, position, kTargetLayer);
        o.AddComponent<BoxCollider>().SetSize(size);
        T& t = o.AddComponent<T>();
        t.priority = priority;
        return t;
    }

    void Frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i)
            engine.Frame(dt);
    }
    // Runs frames until `done` holds or `seconds` of frames have passed; the frames run.
    template <typename Done>
    int FramesUntil(Done done, float seconds, float dt = 1.0f / 60.0f) {
        int n = 0;
        while (!done() && n * dt < seconds) {
            engine.Frame(dt);
            ++n;
        }
        return n;
    }
    void Steer(glm::vec2 deflection) { Engine::Input().SetScriptedJoystick(deflection); }
    // One frame with the aim button pressed, then released.
    void PressAim(float dt = 1.0f / 60.0f) {
        Engine::Input().ScriptedAimPress();
        engine.Frame(dt);
        Engine::Input().ScriptedAimRelease();
    }
    // Points the aim straight at `point` from the camera (the crosshair's ray).
    void AimAt(const glm::vec3& point) {
        const glm::vec2 screen = glm::vec2(camera->WorldToScreenPoint(point));
        Ray ray = camera->ScreenPointToRay(screen);
        aim->Search(ray);
    }
    glm::vec3 HeroPosition() const { return player->GetTransform().Position(); }

    Engine engine{EngineOptions{.contentDir = {}, .openAudioDevice = false, .randomSeed = 1}};
    Scene& scene = Engine::Scenes().CreateScene("Hero");
    PhysicsWorld& world = *PhysicsWorldOf(scene);
    Camera* camera = nullptr;
    Platform::Joystick* joystick = nullptr;
    AimButton* aimButton = nullptr;
    CharacterMotor* motor = nullptr;
    Player::PlayerTimeScale* timeScale = nullptr;
    Player::PlayerInput* input = nullptr;
    Player::PlayerAim* aim = nullptr;
    Player::PlayerController* player = nullptr;
    GameObject* body = nullptr;
};

}  // namespace HeroTest
