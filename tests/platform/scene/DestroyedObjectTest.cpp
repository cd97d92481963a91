// A tree being torn down has its OnDestroy order fixed and its objects leave the
// life-cycle lists: changing it then would free objects unseen or keep dead ones in a
// live tree, so such changes fail a check in every build, and destroy requests for what
// is already going are dropped instead of queued.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/app/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

using namespace Platform;

namespace {

class Hook : public Component {
public:
    std::function<void()> onDisable;
    std::function<void()> onDestroy;
    void OnDisable() override {
        if (onDisable)
            onDisable();
    }
    void OnDestroy() override {
        if (onDestroy)
            onDestroy();
    }
};

class Probe : public Component {};

EngineOptions Quiet() {
    return {.openAudioDevice = false, .randomSeed = 1};
}

// root ("root", with "root/child") and a bystander ("other") in the active scene.
struct World {
    Engine engine{Quiet()};
    Scene& scene = Engine::Scenes().ActiveScene();
    GameObject& root = scene.CreateObject("root");
    GameObject& child = root.AddChild(GameObject::Create("child"));
    GameObject& other = scene.CreateObject("other");
    Hook& hook = root.AddComponent<Hook>();
};

struct ChangeCase {
    const char* what;
    // Sets the world up to change itself inside the teardown, then starts the teardown.
    std::function<void(World&)> run;
    const char* message;
};

TEST(DestroyedObjectDeathTest, ATreeBeingTornDownCannotChange) {
    const ChangeCase cases[] = {
        {"a component added in OnDestroy",
         [](World& w) {
             w.hook.onDestroy = [&] { w.root.AddComponent<Probe>(); };
             Destroy(&w.root);
             w.engine.Frame(0.02f);
         },
         "AddComponent on \"root\", which is being destroyed"},
        {"a child added in OnDisable",
         [](World& w) {
             w.hook.onDisable = [&] { w.root.AddChild(GameObject::Create("late")); };
             Destroy(&w.root);
             w.engine.Frame(0.02f);
         },
         "AddChild on \"root\", which is being destroyed"},
        {"a child moved out of the dying tree",
         [](World& w) {
             w.hook.onDestroy = [&] { w.child.SetParent(&w.other); };
             Destroy(&w.root);
             w.engine.Frame(0.02f);
         },
         "SetParent on \"root/child\", which is being destroyed"},
        {"a live object moved under the dying tree",
         [](World& w) {
             w.hook.onDestroy = [&] { w.other.SetParent(&w.child); };
             Destroy(&w.root);
             w.engine.Frame(0.02f);
         },
         "SetParent \\(as the new parent\\) on \"root/child\", which is being destroyed"},
        {"a component added to a root the scene unload already destroyed",
         [](World& w) {
             Hook& late = w.other.AddComponent<Hook>();
             late.onDestroy = [&] { w.root.AddComponent<Probe>(); };
             Engine::Scenes().UnloadAll();
         },
         "AddComponent on \"root\", which is destroyed"},
    };
    for (const auto& c : cases) {
        EXPECT_DEATH(
            {
                World w;
                c.run(w);
            },
            std::string("check failed: .*") + c.message)
            << c.what;
    }
}

// Without the drop, the request of a component's OnDestroy for another object of the
// same dying tree stayed queued after the tree was freed, and the next pass over the
// queue read freed memory (what the sanitizer run catches).
TEST(DestroyedObjectTest, DestroyRequestsForATreeAlreadyGoingAreDropped) {
    const struct {
        const char* what;
        std::function<void(World&)> tearDown;
    } cases[] = {
        {"destroyed at the end of a frame",
         [](World& w) {
             Destroy(&w.root);
             w.engine.Frame(0.02f);
         }},
        {"unloaded with its scene", [](World&) { Engine::Scenes().UnloadAll(); }},
    };
    for (const auto& c : cases) {
        World w;
        Hook& childHook = w.child.AddComponent<Hook>();
        int childDestroyed = 0;
        childHook.onDestroy = [&] { ++childDestroyed; };
        Ref<Hook> watched(&childHook);
        w.hook.onDestroy = [&] {
            Destroy(&w.child);
            Destroy(&childHook);
        };
        c.tearDown(w);
        EXPECT_FALSE(watched) << c.what;
        // The frames that follow run the destroy queue again.
        w.engine.Frame(0.02f);
        w.engine.Frame(0.02f);
        EXPECT_EQ(childDestroyed, 1) << c.what;
    }
}

}  // namespace
