/*
 * Checks that the static accessors of Engine and the registry a component reaches lead to the same
 * service objects, and that a missing or second engine ends the process. The accessors work only
 * while an Engine is alive, so each test controls that lifetime itself.
 */
#include "platform/app/Engine.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"

using namespace Platform;

namespace {

EngineOptions Quiet() {
    return {.openAudioDevice = false, .randomSeed = 1};
}

class Probe : public Component {};

// What engine code reaches through a component is what the engine itself holds, also
// for services the engine makes late or the app replaces (the store).
TEST(EngineTest, ComponentsReachTheEnginesServicesThroughTheirScene) {
    Engine engine{Quiet()};
    Probe& probe = Engine::Scenes().ActiveScene().CreateObject("probe").AddComponent<Probe>();
    ServiceRegistry& services = probe.Services();
    EXPECT_EQ(&services, &engine.Services());
    EXPECT_EQ(&services.Get<RoutineScheduler>(), &Engine::Routines());
    EXPECT_EQ(&services.Get<TweenEngine>(), &Engine::Tweens());
    EXPECT_EQ(&services.Get<LifeCycle>(), &Engine::Life());
    EXPECT_EQ(&services.Get<AssetRegistry>(), &Engine::Assets());
    EXPECT_EQ(&services.Get<SceneManager>(), &Engine::Scenes());

    Store& inMemory = services.Get<Store>();
    EXPECT_EQ(&inMemory, &Engine::Store());
    auto opened = std::make_unique<Store>(":memory:");
    // Taken before the move, which leaves the unique_ptr empty; the address then identifies the
    // new store through both routes.
    Store* raw = opened.get();
    engine.SetStore(std::move(opened));
    EXPECT_EQ(&services.Get<Store>(), raw);
    EXPECT_EQ(&Engine::Store(), raw);
}

TEST(EngineDeathTest, TheRunningEngineIsCheckedInEveryBuild) {
    EXPECT_DEATH(Engine::Get(), "check failed: .*no engine");
    // A death test runs its statement in a child process, so neither engine exists in this one
    // afterwards and the next block can create its own.
    EXPECT_DEATH(
        {
            Engine first{Quiet()};
            Engine second{Quiet()};
        },
        "check failed: .*one engine at a time");
    { Engine gone{Quiet()}; }
    EXPECT_DEATH(Engine::Clock(), "check failed: .*no engine") << "after it was destroyed";
}

}  // namespace
