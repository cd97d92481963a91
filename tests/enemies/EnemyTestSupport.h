/*
 * The fixture's constructor builds the world before a test body runs: one root object carries the
 * game manager, the enemy registry and the level manager, another carries the hero. A test then
 * adds enemies and walls, moves the hero into place, starts the game if it needs to and advances
 * the engine by fixed time slices. The scene takes ownership of each root, so the raw pointers and
 * references the fixture hands out are valid only while those objects stay in it. Layer numbers
 * link the pieces, since an enemy's sight mask is built from the same constants that walls and the
 * hero are put on.
 */
#pragma once
// Shared pieces of the enemy tests: an engine per test, a stand-in hero implementing
// IPlayer (idle or not, its slow-motion factor, lethal hits counted), a game manager in
// play, the level manager, the registry and the pools, and enemies built in code.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/GameManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyAttacker.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyProjectile.h"
#include "enemies/EnemyVision.h"
#include "enemies/EnemyWeapon.h"
#include "game/LevelManager.h"
#include "game/PoolManager.h"
#include "game/contracts/AimResult.h"
#include "game/contracts/IPlayer.h"
#include "platform/app/Engine.h"
#include "platform/effects/Outline.h"
#include "platform/effects/VisionCone.h"
#include "platform/log/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/pool/ObjectPool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace EnemyTest {

// As in the shipped content.
inline constexpr int kPlayerLayer = 8;
inline constexpr int kEnemyLayer = 12;
inline constexpr int kWallLayer = 13;

// The answers come from public fields that a test sets directly. The fields are independent: a hit
// clears `alive` but leaves `idle` and `timeScale` as they were.
class FakePlayer : public Platform::Component, public Corvane::Core::IPlayer {
public:
    bool idle = true;
    bool alive = true;
    float timeScale = 0.1f;
    int projectileHits = 0;
    Platform::GameObject* aimPoint = nullptr;

    Platform::GameObject& PlayerObject() const override { return GetGameObject(); }
    glm::vec3 Position() const override { return GetTransform().Position(); }
    Platform::GameObject* AimPoint() const override { return aimPoint; }
    bool IsAlive() const override { return alive; }
    bool IsGrounded() const override { return true; }
    bool IsIdle() const override { return idle; }
    // Derived from `idle`, as is the state name below, so one flag keeps all three answers
    // consistent.
    bool IsLeaping() const override { return !idle; }
    std::string_view CurrentStateName() const override {
        return idle ? "PlayerIdleState" : "PlayerJumpToPointState";
    }
    float CurrentTimeScale() const override { return timeScale; }
    Platform::GameObject* CurrentWalkPathObject() const override { return nullptr; }
    const Corvane::Core::AimResult& CurrentAim() const override { return _aim; }
    void SetStartPos(Platform::GameObject&) override {}
    // Does nothing, so a laser leaves `alive` true here; only a projectile clears it.
    void DieFromLaser(Platform::Component&) override {}
    // Counts every call, even once the hero is dead, so a second lethal hit shows up as 2 instead
    // of being hidden by `alive`.
    void KillByProjectile(Platform::Component&) override {
        ++projectileHits;
        alive = false;
    }

private:
    // Stays default-constructed; it is a member because CurrentAim returns a reference, which must
    // outlive the call.
    Corvane::Core::AimResult _aim;
};

class EnemyScene : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the engine already exists when Scene()
    // asks it for the active scene.
    EnemyScene() {
        auto flow = Platform::GameObject::Create("Flow");
        game = &flow->AddComponent<Tessel::Core::GameManager>();
        game->generateRandomColorPalette = false;
        registry = &flow->AddComponent<Corvane::EnemySystem::EnemyManager>();
        flow->AddComponent<Corvane::Core::LevelManager>();
        // The move empties `flow`, which is why `game` and `registry` were taken from it
        // beforehand.
        Scene().AddRoot(std::move(flow));

        auto hero = Platform::GameObject::Create("Player");
        hero->SetTag("Player");
        hero->SetLayer(kPlayerLayer);
        auto& capsule = hero->AddComponent<Platform::CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        player = &hero->AddComponent<FakePlayer>();
        auto aim = Platform::GameObject::Create("AimPoint");
        // Local to the hero, so it follows PlaceHero: with the hero at (2, 0, 3) the aim point is
        // at (2, 0.5, 3).
        aim->GetTransform().SetLocalPosition({0, 0.5f, 0});
        player->aimPoint = &hero->AddChild(std::move(aim));
        // About 70 units from the origin, far beyond the default cone range of 5.
        hero->GetTransform().SetPosition({50, 0, -50});  // out of everyone's way until placed
        heroObject = &Scene().AddRoot(std::move(hero));
    }

    static Platform::Scene& Scene() { return Platform::Engine::Scenes().ActiveScene(); }

    // Simulated time is frames times dt: Step(30) advances half a second, and Step(0) does
    // nothing.
    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i)
            engine.Frame(dt);
    }
    void StartGame() { game->StartGame(); }
    void PlaceHero(const glm::vec3& p) { heroObject->GetTransform().SetPosition(p); }

    // An enemy at `position` facing `forward`, with a vision cone of `angle` / `range`.
    Corvane::EnemySystem::Enemy& AddEnemy(const std::string& name, const glm::vec3& position,
                                          const glm::vec3& forward = {0, 0, 1}, float angle = 90.0f,
                                          float range = 5.0f) {
        auto obj = Platform::GameObject::Create(name);
        obj->SetLayer(kEnemyLayer);
        obj->SetTag("Enemy");
        obj->GetTransform().SetPosition(position);
        // `forward` needs a non-zero length, as a zero vector gives no direction to look in.
        obj->GetTransform().SetRotation(Platform::Math::LookRotation(forward));
        auto& capsule = obj->AddComponent<Platform::CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        auto& vision = obj->AddComponent<Corvane::EnemySystem::EnemyVision>();
        // Bits 13 and 8, that is 8192 + 256 = 8448. Enemies sit on layer 12, so neither the
        // watcher's own capsule nor another enemy's is in the mask.
        vision.visionMask = Platform::LayerMask{(1u << kWallLayer) | (1u << kPlayerLayer)};
        // The cone gets its own child object so that it can be switched off while the enemy stays
        // active, which the vision test for Die checks.
        auto coneObject = Platform::GameObject::Create("Cone");
        auto& cone = coneObject->AddComponent<Platform::VisionCone>();
        // The full opening, half to each side: at 90, a point at (2.9, 0, 3) is about 44 degrees
        // off the axis and seen, while (3.1, 0, 3) is about 46 degrees off and not.
        cone.angle = angle;
        cone.range = range;
        vision.cone.Reset(&cone);
        obj->AddChild(std::move(coneObject));
        auto& outline = obj->AddComponent<Platform::Outline>();
        outline.color = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
        auto& enemy = obj->AddComponent<Corvane::EnemySystem::Enemy>();
        enemy.enemyLayer = Platform::LayerMask::Of(kEnemyLayer);
        enemy.col.Reset(&capsule);
        enemy.outline.Reset(&outline);
        // Added last, so the enemy enters the scene with its cone, collider and outline references
        // already set.
        Scene().AddRoot(std::move(obj));
        return enemy;
    }

    // The returned reference lets a test move the wall later; the vision tests step a frame after
    // adding or moving one before they ask what is seen.
    Platform::GameObject& AddWall(const glm::vec3& position, const glm::vec3& size) {
        auto obj = Platform::GameObject::Create("Wall");
        obj->SetLayer(kWallLayer);
        obj->GetTransform().SetPosition(position);
        obj->AddComponent<Platform::BoxCollider>().SetSize(size);
        return Scene().AddRoot(std::move(obj));
    }

    // Declared before the engine, so it is built first and destroyed last, and exists during the
    // engine's startup and shutdown.
    Platform::LogCapture log;
    // The fixed seed keeps the engine's random draws repeatable between runs, and without an audio
    // device the tests can run on a machine that has none.
    Platform::Engine engine{Platform::EngineOptions{
        .contentDir = CORVANE_CONTENT_DIR, .openAudioDevice = false, .randomSeed = 1}};
    Tessel::Core::GameManager* game = nullptr;
    Corvane::EnemySystem::EnemyManager* registry = nullptr;
    FakePlayer* player = nullptr;
    Platform::GameObject* heroObject = nullptr;
};

}  // namespace EnemyTest
