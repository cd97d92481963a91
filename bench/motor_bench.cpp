// One character-motor step on a level of 1,000 colliders (target: under 20 µs), with the
// capsule sweep it is built of beside Bullet's own convexSweepTest for scale.
//
// The level: a 200 × 200 m floor, 999 crates and low ledges scattered over it (one seeded
// generator), and a motor walking a wide circle among them under gravity, so the steps
// mix free walking, wall slides, ledge steps and ground snapping.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <random>
#include <string>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/motor/CharacterMotor.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace {

using namespace Platform;

constexpr int kColliders = 1000;
constexpr float kStep = 0.02f;

// Turns steadily, walks at 5 m/s and falls when off stable ground.
struct Circler : ICharacterController {
    CharacterMotor* motor = nullptr;
    float angle = 0.0f;
    glm::vec3 fall{0.0f, -2.0f, 0.0f};
    void UpdateRotation(glm::quat& rotation, float dt) override {
        angle += 0.3f * dt;
        rotation = glm::angleAxis(angle, glm::vec3(0, 1, 0));
    }
    void UpdateVelocity(glm::vec3& velocity, float dt) override {
        fall = motor->IsStableOnGround() ? glm::vec3(0, -2, 0) : fall + glm::vec3(0, -20, 0) * dt;
        velocity = glm::vec3(std::sin(angle), 0.0f, std::cos(angle)) * 5.0f + fall;
    }
};

struct Level {
    Engine engine{EngineOptions{.contentDir = {}, .openAudioDevice = false, .randomSeed = 1}};
    Scene& scene = Engine::Scenes().CreateScene("Bench");
    PhysicsWorld& world = *PhysicsWorldOf(scene);
    CharacterMotor* motor = nullptr;
    Circler controller;

    Level() {
        GameObject& floor = scene.CreateObject("Floor");
        floor.GetTransform().SetLocalPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({200, 1, 200});
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> x(-60.0f, 60.0f), s(0.5f, 3.0f), h(0.1f, 2.5f);
        for (int i = 1; i < kColliders; ++i) {
            GameObject& o = scene.CreateObject("Crate" + std::to_string(i));
            const float height = h(rng);
            o.GetTransform().SetLocalPosition({x(rng), height * 0.5f, x(rng)});
            o.AddComponent<BoxCollider>().SetSize({s(rng), height, s(rng)});
        }
        GameObject& hero = scene.CreateObject("Hero");
        hero.GetTransform().SetLocalPosition({0, 3, 0});
        auto& capsule = hero.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.4f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0, 0.9f, 0});
        motor = &hero.AddComponent<CharacterMotor>();
        controller.motor = motor;
        motor->SetController(&controller);
        for (int i = 0; i < 50; ++i)
            engine.Frame(kStep);  // built, landed and walking
    }
};

void BM_MotorStep(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Level level;
    for (auto _ : state)
        level.motor->Step(kStep);
    state.counters["grounded"] = level.motor->IsStableOnGround() ? 1 : 0;
}

// The sweep the motor is made of, and the raw Bullet sweep with a closest-hit callback.
void BM_CapsuleCast_Wrapper(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Level level;
    const glm::vec3 p = level.motor->GetTransform().Position();
    RaycastHit hit;
    for (auto _ : state) {
        const bool found = level.world.CapsuleCast(
            p + glm::vec3(0, 0.4f, 0), p + glm::vec3(0, 1.4f, 0), 0.4f, {1, 0, 0}, hit, 20.0f);
        benchmark::DoNotOptimize(found);
    }
}

void BM_CapsuleCast_Raw(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Level level;
    const glm::vec3 p = level.motor->GetTransform().Position();
    btCapsuleShape capsule(0.4f, 1.0f);
    const btVector3 mid(p.x, p.y + 0.9f, p.z);
    const btTransform from(btQuaternion::getIdentity(), mid);
    const btTransform to(btQuaternion::getIdentity(), mid + btVector3(20, 0, 0));
    for (auto _ : state) {
        btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
        level.world.Bullet().convexSweepTest(&capsule, from, to, cb);
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
    }
}

}  // namespace

BENCHMARK(BM_MotorStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CapsuleCast_Wrapper)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CapsuleCast_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
