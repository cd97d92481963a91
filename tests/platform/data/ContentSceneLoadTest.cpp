// Content scenes loaded through the scene manager: an accepted scene switches a frame
// after reaching 0.9; a refused one leaves the active scene as it was.
#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/ContentTestTypes.h"
#include "platform/log/Log.h"

using namespace Platform;
using namespace ContentTest;

namespace {

class ContentSceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<ContentError> errors;
        ASSERT_TRUE(library.Load(Engine::Assets(), errors));
        Engine::Scenes().SetSource(&library);
        GameObject& keeper = Engine::Scenes().ActiveScene().CreateObject("Keeper");
        keeper.AddComponent<Life>();
        ASSERT_EQ(lives.Awakened(), 1);
    }
    void Step() { engine.Frame(1.0f / 60.0f); }

    LifeCount lives;  // first made, last gone: it sees every Life of the engine go
    Engine engine{EngineOptions{.contentDir = {}, .openAudioDevice = false, .randomSeed = 1}};
    ContentLibrary library{FixtureDir()};
};

TEST_F(ContentSceneLoadTest, AcceptedSceneSwitchesTheFrameAfterItIsReady) {
    Scene* before = &Engine::Scenes().ActiveScene();
    auto op = Engine::Scenes().LoadSceneAsync("Level");
    EXPECT_FLOAT_EQ(op->Progress(), 0.0f);
    EXPECT_FALSE(op->IsDone());

    Step();  // built, dormant, waiting
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(&Engine::Scenes().ActiveScene(), before);
    EXPECT_EQ(lives.Awakened(), 1);

    Step();  // switched
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    Scene& level = Engine::Scenes().ActiveScene();
    EXPECT_EQ(level.Name(), "Level");
    EXPECT_EQ(level.BuildIndex(), 0);
    GameObject* world = level.Find("World");
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(world->ActiveInHierarchy());
    EXPECT_FALSE(level.Find("World/Arena")->ActiveInHierarchy());
    EXPECT_TRUE(level.Find("World/Guard 1/Eye")->ActiveInHierarchy());
    // World's and the two guards' woke; Keeper went with the old scene.
    EXPECT_EQ(lives.Awakened(), 4);
    EXPECT_EQ(lives.Alive(), 3 + 1);  // plus the cached Guard prototype's, never woken
}

TEST_F(ContentSceneLoadTest, RefusedSceneLeavesTheActiveSceneUntouched) {
    Scene& before = Engine::Scenes().ActiveScene();
    const int aliveBefore = lives.Alive();
    LogCapture log;
    auto op = Engine::Scenes().LoadSceneAsync("Broken");
    EXPECT_FLOAT_EQ(op->Progress(), 0.0f);

    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_LT(op->Progress(), 0.9f);
    EXPECT_EQ(&Engine::Scenes().ActiveScene(), &before);
    GameObject* keeper = before.Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(keeper->ActiveInHierarchy());
    EXPECT_EQ(Engine::Scenes().LoadedScenes().size(), 1u);
    // Nothing of the refused scene woke or stayed; only the Guard prototype it placed
    // is cached.
    EXPECT_EQ(lives.Awakened(), 1);
    EXPECT_EQ(lives.Alive(), aliveBefore + 1);
    // Each error was logged with file and path, then the refusal.
    EXPECT_TRUE(
        log.Contains("scenes/Broken.json: /objects/0/components/1/type: unknown component "
                     "type \"TestNoSuchType\"",
                     LogLevel::Error));
    EXPECT_TRUE(
        log.Contains("scenes/Broken.json: /objects/0/children/0/overrides/Eye/TestProbe/"
                     "value: expected an integer, got a string",
                     LogLevel::Error));
    EXPECT_TRUE(log.Contains("Scene \"Broken\" was refused", LogLevel::Error));

    Step();
    Step();
    EXPECT_EQ(&Engine::Scenes().ActiveScene(), &before);
}

}  // namespace
