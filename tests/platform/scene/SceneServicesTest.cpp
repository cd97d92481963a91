// Objects reach the engine's services through their scene: scenes made by hand from two
// separate sets of services, with no Engine at all, must each keep to their own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/object/ServiceRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/LifeCycle.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Clock.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"

using namespace Platform;

namespace {

// log is a member that Wait writes to after it resumes, so a Waiter has to outlive its routine or
// the routine must be stopped first. Hooks and routine share the one log, which lets a test read
// their order from it.
class Waiter : public Component {
public:
    std::vector<std::string> log;
    Routine Wait() {
        co_await NextFrame();
        log.push_back("resumed");
    }
    void OnEnable() override { log.push_back("OnEnable"); }
    void OnDisable() override { log.push_back("OnDisable"); }
};

// What an engine provides, without the engine.
struct Services {
    // The members are built before this body runs, so scenes receives a registry that is still
    // empty and the services are added to it afterwards.
    Services() {
        registry.Provide(clock);
        registry.Provide(life);
        registry.Provide(routines);
        registry.Provide(tweens);
        registry.Provide(scenes);
    }
    // Declaration order matters here: clock must come before routines and registry before scenes,
    // since their initializers take them. Destruction runs in reverse, so scenes goes first, while
    // the services its objects use still exist.
    ServiceRegistry registry;
    Clock clock;
    LifeCycle life;
    RoutineScheduler routines{clock};
    TweenEngine tweens;
    SceneManager scenes{registry};
};

// Nothing is created in b, so its zero counts show that no call on an object of a strayed into the
// other set.
TEST(SceneServicesTest, ObjectsUseTheServicesOfTheirOwnScene) {
    Services a;
    Services b;
    GameObject& object = a.scenes.ActiveScene().CreateObject("a");
    Waiter& waiter = object.AddComponent<Waiter>();
    EXPECT_EQ(&waiter.Services(), &a.registry);
    EXPECT_EQ(a.life.ActiveCount(), 1u);
    EXPECT_EQ(b.life.ActiveCount(), 0u);

    // The routine waits for a next frame that this test never runs, so it stays counted until its
    // component is destroyed.
    waiter.StartRoutine(waiter.Wait());
    EXPECT_EQ(a.routines.Count(), 1u);
    EXPECT_EQ(b.routines.Count(), 0u);

    Tweens::Move(object.GetTransform(), glm::vec3(1, 0, 0), 1.0f);
    EXPECT_EQ(a.tweens.Count(), 1u);
    EXPECT_EQ(b.tweens.Count(), 0u);

    // A copy without a parent joins the active scene of the original's services.
    Scene& level = a.scenes.CreateScene("Level");
    // The original lives in the scene that was active before, so finding the copy in level tells
    // "the active scene" apart from "the original's scene".
    a.scenes.SetActiveScene(level);
    GameObject& copy = Instantiate(object);
    EXPECT_EQ(copy.GetScene(), &level);
    EXPECT_EQ(b.scenes.ActiveScene().Roots().size(), 0u);

    // waiter dangles once the destroys have run, so the later check has to go through this handle.
    Ref<Waiter> handle(&waiter);
    Destroy(&object);
    // Destroy only queues the object. With no engine to end a frame, the test must run the queue
    // itself before it checks the handle and the counts.
    a.life.RunDeferredDestroys();
    EXPECT_FALSE(handle);
    EXPECT_EQ(a.life.ActiveCount(), 0u);
    EXPECT_EQ(a.routines.Count(), 0u) << "the destroyed component's routine stopped with it";
}

// A detached tree leaves its scene: it is switched off while its services are still in
// reach (OnDisable, its routines stopped), and wakes again where it is added next.
TEST(SceneServicesTest, DetachingSwitchesTheTreeOffUnderItsServicesThenMakesItDormant) {
    Services services;
    Scene& scene = services.scenes.ActiveScene();
    GameObject& parent = scene.CreateObject("parent");
    auto child = GameObject::Create("child");
    Waiter& waiter = child->AddComponent<Waiter>();
    GameObject& placed = parent.AddChild(std::move(child));
    // This must follow AddChild: while dormant, the component has no scene and so no scheduler to
    // reach.
    waiter.StartRoutine(waiter.Wait());
    ASSERT_EQ(services.routines.Count(), 1u);

    // Ownership returns to the caller and nothing is destroyed, so waiter stays valid for the
    // checks below.
    std::unique_ptr<GameObject> detached = parent.DetachChild(&placed);
    ASSERT_TRUE(detached);
    EXPECT_TRUE(detached->IsDormant());
    EXPECT_FALSE(waiter.IsActiveAndEnabled());
    // Comparing the whole log also shows that each hook ran once and that the routine was stopped,
    // not resumed.
    EXPECT_EQ(waiter.log, (std::vector<std::string>{"OnEnable", "OnDisable"}));
    EXPECT_EQ(services.routines.Count(), 0u);
    EXPECT_EQ(services.life.ActiveCount(), 0u);

    scene.AddRoot(std::move(detached));
    EXPECT_TRUE(waiter.IsActiveAndEnabled());
    EXPECT_EQ(waiter.log.back(), "OnEnable");
    EXPECT_EQ(services.life.ActiveCount(), 1u);
}

TEST(SceneServicesTest, ATemplateIsCopiedIntoTheSceneItIsGiven) {
    Services services;
    auto prototype = GameObject::Create("prototype");
    prototype->AddComponent<CanvasGroup>().alpha = 0.5f;  // a registered type: it is copied
    Scene& scene = services.scenes.CreateScene("Level");
    // The template is in no scene, so there is no active scene to fall back on and the target must
    // be passed. glm::quat takes w first, which makes this the identity rotation.
    GameObject& copy = Instantiate(*prototype, glm::vec3(0, 2, 0), glm::quat(1, 0, 0, 0), scene);
    EXPECT_EQ(copy.GetScene(), &scene);
    EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(0, 2, 0));
    auto* group = copy.GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 0.5f);
    EXPECT_TRUE(group->IsActiveAndEnabled());
    EXPECT_TRUE(prototype->IsDormant());
}

TEST(SceneServicesDeathTest, AServiceTheSceneDoesNotRunUnderFailsTheCheck) {
    ServiceRegistry registry;
    Clock clock;
    LifeCycle life;
    RoutineScheduler routines{clock};
    registry.Provide(life);
    registry.Provide(routines);  // objects can live, but nothing can be tweened
    SceneManager scenes(registry);
    GameObject& object = scenes.ActiveScene().CreateObject("o");
    // The setup stays outside the macro, so a failure while making the object cannot pass for the
    // expected death.
    EXPECT_DEATH(Tweens::Scale(object.GetTransform(), 2.0f, 1.0f),
                 "check failed: .*no TweenEngine service");
}

TEST(SceneServicesDeathTest, DormantObjectsRunUnderNoServices) {
    auto prototype = GameObject::Create("prototype");
    Waiter& waiter = prototype->AddComponent<Waiter>();
    // Each EXPECT_DEATH runs its statement in a child process, so prototype is still intact here
    // for the next check.
    EXPECT_DEATH(waiter.Services(), "check failed: .*\"prototype\" is in no scene");
    EXPECT_DEATH(Instantiate(*prototype),
                 "check failed: .*Instantiate of dormant \"prototype\" needs a parent or a scene");
    EXPECT_DEATH(Tweens::Scale(prototype->GetTransform(), 2.0f, 1.0f),
                 "check failed: .*\"prototype\" is in no scene");
}

}  // namespace
