#pragma once
// Shared pieces of the game tests: an engine per test with the framework's game manager
// and level progression in the active scene, and a stand-in hero that records what the
// level flow and the world do to it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameManager.h"
#include "game/contracts/AimResult.h"
#include "game/contracts/IPlayer.h"
#include "modules/levels/LevelsManager.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/store/Store.h"

namespace GameTest {

// Records the calls; a lethal hit loses the level through the level manager, once.
class StandInPlayer : public Platform::Component, public Corvane::Core::IPlayer {
public:
    int spawns = 0;
    int laserHits = 0;
    int projectileHits = 0;
    bool alive = true;
    Corvane::Core::AimResult aim;
    std::function<void()> onDeath;

    Platform::GameObject& PlayerObject() const override { return GetGameObject(); }
    glm::vec3 Position() const override { return GetTransform().Position(); }
    Platform::GameObject* AimPoint() const override { return nullptr; }
    bool IsAlive() const override { return alive; }
    bool IsGrounded() const override { return true; }
    bool IsIdle() const override { return alive; }
    bool IsLeaping() const override { return false; }
    std::string_view CurrentStateName() const override {
        return alive ? "PlayerIdleState" : "PlayerLoseState";
    }
    float CurrentTimeScale() const override { return alive ? 0.1f : 1.0f; }
    Platform::GameObject* CurrentWalkPathObject() const override { return nullptr; }
    const Corvane::Core::AimResult& CurrentAim() const override { return aim; }
    void SetStartPos(Platform::GameObject& spawn) override {
        ++spawns;
        GetTransform().SetPosition(spawn.GetTransform().Position());
        GetTransform().SetRotation(spawn.GetTransform().Rotation());
    }
    void DieFromLaser(Platform::Component&) override {
        ++laserHits;
        Die();
    }
    void KillByProjectile(Platform::Component&) override {
        ++projectileHits;
        Die();
    }

private:
    void Die() {
        if (!alive)
            return;
        alive = false;
        if (onDeath)
            onDeath();
    }
};

// An engine with no audio device and a fixed seed; frames of 1/60 s unless told.
class EngineTest : public ::testing::Test {
protected:
    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i)
            engine.Frame(dt);
    }
    Platform::GameObject& Root(std::string name) {
        return Platform::Engine::Scenes().ActiveScene().AddRoot(
            Platform::GameObject::Create(std::move(name)));
    }
    // The framework's level progression at `levelIndex` and a game manager in PreGame.
    void BootFramework(int levelIndex) {
        Platform::Engine::Store().SaveInt(
            Tessel::Modules::LevelsSystem::LevelsManager::CurrentLevelKey, levelIndex);
        auto& framework = Root("Tessel");
        levels = &framework.AddComponent<Tessel::Modules::LevelsSystem::LevelsManager>();
        levels->Setup(nullptr);
        gameManager = &Root("GameManager").AddComponent<Tessel::Core::GameManager>();
    }

    Platform::LogCapture log;
    Platform::Engine engine{Platform::EngineOptions{
        .contentDir = CORVANE_CONTENT_DIR, .openAudioDevice = false, .randomSeed = 1}};
    Tessel::Modules::LevelsSystem::LevelsManager* levels = nullptr;
    Tessel::Core::GameManager* gameManager = nullptr;
};

}  // namespace GameTest
