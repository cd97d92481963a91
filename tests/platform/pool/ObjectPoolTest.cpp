/*
 * Runs an ObjectPool inside an engine with no audio device and checks which copies it hands out,
 * takes back, refuses or forgets. The fixture builds one inactive template carrying a Bullet and a
 * pool whose prefab points at it; the tests spawn and despawn, then compare the idle and spawned
 * counts. Bullet writes its callbacks into a journal, so their order can be compared as a list of
 * names. The component type must be registered before the first copy is made, which the suite
 * setup sees to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/pool/ObjectPool.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

using namespace Platform;

namespace {

class Bullet : public Component, public IPoolable {
public:
    std::vector<std::string> journal;  // each copy its own
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnSpawn() override { Note("OnSpawn"); }
    void OnDespawn() override { Note("OnDespawn"); }

private:
    void Note(const char* what) { journal.push_back(what); }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    // Copies are made through the registry: the template's component must be known to it.
    static void SetUpTestSuite() {
        // The registry is global and keeps its entries when the suite is run again in one process,
        // so it is asked before registering.
        if (!TypeRegistry::Global().Find("TestPoolBullet"))
            TypeRegistry::Global().Register<Bullet>("TestPoolBullet");
    }
    ObjectPoolTest() {
        GameObject& t = scene.CreateObject("Bullet");
        t.AddComponent<Bullet>();
        t.SetActive(false);
        templ = &t;
        pool = &scene.CreateObject("Pool").AddComponent<ObjectPool>();
        pool->prefab.Reset(templ);
    }
    void Frame() { engine.Frame(1.0f / 60.0f); }

    // Declared before scene, whose initialiser asks this engine for its SceneManager.
    Engine engine{EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    Scene& scene = engine.Services().Get<SceneManager>().CreateScene("Test");
    GameObject* templ = nullptr;
    ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, SpawnPlacesAnActiveCopyAndDespawnTakesItBackForReuse) {
    // Idle and spawned counts through this test: 2/0 here, 1/1 after a, 2/0 after its return, 0/2
    // after b and c, 0/3 after d.
    pool->Prewarm(2);
    EXPECT_EQ(pool->IdleCount(), 2);
    for (auto& child : pool->GetGameObject().Children())  // idle copies do not wake
        EXPECT_TRUE(child->GetComponent<Bullet>()->journal.empty());

    GameObject& parent = scene.CreateObject("Gun");
    // The offset tells world from local placement: a position taken as local would put the copy at
    // (11, 2, 3).
    parent.GetTransform().SetPosition({10, 0, 0});
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    GameObject* a = pool->Spawn({1, 2, 3}, turn, &parent);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->Parent(), &parent);
    EXPECT_NEAR(glm::length(a->GetTransform().Position() - glm::vec3(1, 2, 3)), 0, 1e-5f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(glm::abs(glm::dot(a->GetTransform().Rotation(), turn)), 1, 1e-5f);
    std::vector<std::string>& journal = a->GetComponent<Bullet>()->journal;
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake", "OnEnable", "OnSpawn"}));
    EXPECT_EQ(pool->SpawnedCount(), 1);
    EXPECT_EQ(pool->IdleCount(), 1);

    journal.clear();
    EXPECT_TRUE(pool->Despawn(a));
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->Parent(), &pool->GetGameObject());
    // OnDespawn comes first, while the copy is still enabled.
    EXPECT_EQ(journal, (std::vector<std::string>{"OnDespawn", "OnDisable"}));

    // The copy handed back is reused (no new one is made) and spawns at the root.
    GameObject* b = pool->Spawn({0, 0, 0}, glm::quat(1, 0, 0, 0));
    GameObject* c = pool->Spawn({0, 0, 0}, glm::quat(1, 0, 0, 0));
    // Which idle copy is handed out first is left open.
    EXPECT_TRUE(b == a || c == a);
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(pool->IdleCount(), 0);
    EXPECT_EQ(pool->SpawnedCount(), 2);
    GameObject* d = pool->Spawn({0, 0, 0}, glm::quat(1, 0, 0, 0));  // grows past the prewarm
    EXPECT_NE(d, nullptr);
    EXPECT_EQ(pool->SpawnedCount(), 3);
}

TEST_F(ObjectPoolTest, RefusalsWarnAndChangeNothing) {
    LogCapture log;
    GameObject& stranger = scene.CreateObject("Stranger");
    EXPECT_FALSE(pool->Despawn(&stranger));
    EXPECT_TRUE(
        log.Contains("ObjectPool on \"Pool\" did not spawn \"Stranger\"", LogLevel::Warning));

    GameObject* a = pool->Spawn({0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(pool->Despawn(a));
    // Taking it in twice would let one copy be handed out to two callers.
    EXPECT_FALSE(pool->Despawn(a));  // already idle
    EXPECT_EQ(pool->IdleCount(), 1);

    // The one idle copy fills this capacity when reused; the next spawn would need a second.
    pool->capacity = 1;
    ASSERT_NE(pool->Spawn({0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(pool->Spawn({0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(log.Contains("is at its capacity of 1", LogLevel::Warning));

    auto& empty = scene.CreateObject("Empty").AddComponent<ObjectPool>();
    EXPECT_EQ(empty.Spawn({0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(log.Contains("ObjectPool on \"Empty\" has no prefab to spawn", LogLevel::Warning));
}

TEST_F(ObjectPoolTest, CopiesDestroyedElsewhereAreForgotten) {
    GameObject* a = pool->Spawn({0, 0, 0}, glm::quat(1, 0, 0, 0));
    GameObject* b = pool->Spawn({0, 0, 0}, glm::quat(1, 0, 0, 0));
    pool->Despawn(b);
    Destroy(a);
    Destroy(b);
    EXPECT_EQ(pool->SpawnedCount(), 0);  // leaving this frame already
    Frame();
    EXPECT_EQ(pool->IdleCount(), 0);
    // Both earlier copies are destroyed, one while spawned and one while idle, so this has to be a
    // new one.
    GameObject* c = pool->Spawn({0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->ActiveInHierarchy());
    EXPECT_EQ(pool->SpawnedCount(), 1);
}

TEST_F(ObjectPoolTest, PreloadPrewarmsAtCreationAndDespawnAllTakesEveryCopyBack) {
    auto loose = GameObject::Create("Pool2");
    auto& p = loose->AddComponent<ObjectPool>();
    p.prefab.Reset(templ);
    p.preload = 3;
    // Prefab and preload are set before the object enters the scene, because the prewarm happens
    // within this call, without a frame.
    scene.AddRoot(std::move(loose));
    EXPECT_EQ(p.IdleCount(), 3);
    // Three spawns use up the preloaded copies and two make new ones, hence five idle at the end.
    for (int i = 0; i < 5; ++i)
        p.Spawn({0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(p.SpawnedCount(), 5);
    p.DespawnAll();
    EXPECT_EQ(p.SpawnedCount(), 0);
    EXPECT_EQ(p.IdleCount(), 5);
}

}  // namespace
