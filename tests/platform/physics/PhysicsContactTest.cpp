// Contact and trigger notifications: enter / stay / exit order, both sides and the body's
// object told, the layer matrix, and hooks that disable or destroy things mid-dispatch.
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/physics/CollisionListener.h"
#include "platform/physics/PhysicsSettings.h"

using namespace Platform;
using namespace PhysicsTest;

namespace {

// Writes "<object> <hook> <other object>" for each notification it receives.
class Listener : public Component, public ICollisionListener {
public:
    // The vector belongs to the test and may be shared by several listeners; while it is null
    // nothing is recorded.
    std::vector<std::string>* log = nullptr;
    std::function<void(const std::string& hook, Collider& other)> react;
    const Collision* last = nullptr;
    // Copied out of the notification so that a test can still look at the contacts after the step.
    std::vector<ContactPoint> lastContacts;
    glm::vec3 lastImpulse{0.0f};
    GameObject* lastOther = nullptr;

    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c); }
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }

private:
    // Keeps the collision's details, then hands its collider to the overload below, so collisions
    // and triggers are logged the same way. The details are stored first because the reaction that
    // runs there may read them or remove this listener.
    void Note(const std::string& hook, const Collision& c) {
        lastContacts.assign(c.contacts.begin(), c.contacts.end());
        lastImpulse = c.impulse;
        lastOther = c.gameObject;
        Note(hook, *c.collider);
    }
    // The other name is that of the collider's own object, not of the body above it. The line is
    // written before react runs, because the reaction may destroy the objects whose names it
    // needs.
    void Note(const std::string& hook, Collider& other) {
        if (log)
            log->push_back(GetGameObject().Name() + " " + hook + " " +
                           other.GetGameObject().Name());
        if (react)
            react(hook, other);
    }
};

class ContactScene : public PhysicsScene {
protected:
    // Listeners made here share the fixture's one log, so the order of calls across different
    // objects can be checked, not just the order on one.
    Listener& Listen(GameObject& o) {
        Listener& l = o.AddComponent<Listener>();
        l.log = &log;
        return l;
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
    std::vector<std::string> log;
};

TEST_F(ContactScene, ALandingIsOneEnterThenStaysThenOneExitToBothSides) {
    BoxCollider& floor = Floor();
    Listener& floorEars = Listen(floor.GetGameObject());
    SphereCollider& ball = Sphere("Ball", {0, 1.0f, 0}, 0.5f);
    RigidBody& body = ball.GetGameObject().AddComponent<RigidBody>();
    Listener& ballEars = Listen(ball.GetGameObject());

    // The ball has 0.5 m to fall and meets the floor around step 16 of 25, which leaves about nine
    // steps for stays, enough for the check of more than five.
    Seconds(0.5f);
    ASSERT_EQ(Count("Ball CollisionEnter Floor"), 1);
    ASSERT_EQ(Count("Floor CollisionEnter Ball"), 1);
    EXPECT_EQ(log.front(), "Floor CollisionEnter Ball") << "the floor joined first: told first";
    const int stays = Count("Ball CollisionStay Floor");
    EXPECT_GT(stays, 5);
    EXPECT_EQ(Count("Floor CollisionStay Ball"), stays);

    // Seen from each side: the normal points from the other collider towards this one.
    ASSERT_FALSE(ballEars.lastContacts.empty());
    EXPECT_NEAR(ballEars.lastContacts[0].normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(ballEars.lastContacts[0].thisCollider, &ball);
    EXPECT_EQ(ballEars.lastContacts[0].otherCollider, &floor);
    EXPECT_NEAR(ballEars.lastContacts[0].point.y, 0.0f, 0.02f);
    EXPECT_NEAR(floorEars.lastContacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(floorEars.lastContacts[0].thisCollider, &floor);
    EXPECT_EQ(floorEars.lastOther, &ball.GetGameObject());
    // Resting: the floor pushes the ball up by its weight each step.
    EXPECT_NEAR(ballEars.lastImpulse.y, 9.81f * kStep, 0.05f);
    // For a ball of 1 kg the weight over one step is 9.81 × 0.02 ≈ 0.196, and the two sides must
    // see it with opposite signs.
    EXPECT_NEAR(floorEars.lastImpulse.y, -9.81f * kStep, 0.05f);

    log.clear();
    // At 5 m/s the ball is up for about 1.02 s, so after half a second it is near its top, 1.3 m
    // above rest, and the exit is counted with no new landing. The 1.5 s that follow cover the way
    // down.
    body.SetVelocity({0, 5, 0});
    Seconds(0.5f);
    EXPECT_EQ(Count("Ball CollisionExit Floor"), 1);
    EXPECT_EQ(Count("Floor CollisionExit Ball"), 1);
    EXPECT_EQ(Count("Ball CollisionEnter Floor"), 0);
    EXPECT_TRUE(ballEars.lastContacts.empty()) << "an exit has no contacts";
    // Back down: a new enter.
    Seconds(1.5f);
    EXPECT_EQ(Count("Ball CollisionEnter Floor"), 1);
}

TEST_F(ContactScene, TriggersReportEnterStayExitWithABodyOnEitherSide) {
    BoxCollider& zone = Box("Zone", {0, 5, 0}, glm::vec3(2.0f));
    zone.SetIsTrigger(true);
    Listen(zone.GetGameObject());
    SphereCollider& ball = Sphere("Ball", {0, 8, 0}, 0.25f);
    ball.GetGameObject().AddComponent<RigidBody>();
    Listen(ball.GetGameObject());
    // A static collider inside the zone: two static colliders report nothing.
    Listen(Box("Inside", {0.5f, 5, 0}, glm::vec3(0.2f)).GetGameObject());

    // The ball's lower edge reaches the zone after 1.75 m, about 0.6 s, and its upper edge leaves
    // it after 4.25 m, about 0.93 s. The run covers the full passage, with some 16 steps inside.
    Seconds(1.5f);  // falls through the 2 m zone
    EXPECT_EQ(Count("Zone TriggerEnter Ball"), 1);
    EXPECT_EQ(Count("Ball TriggerEnter Zone"), 1);
    EXPECT_GT(Count("Ball TriggerStay Zone"), 2);
    EXPECT_EQ(Count("Zone TriggerExit Ball"), 1);
    EXPECT_EQ(Count("Ball TriggerExit Zone"), 1);
    for (const std::string& line : log)
        EXPECT_EQ(line.find("Inside"), std::string::npos) << line;
    // Enter, then every stay, then the exit: nothing out of order.
    std::vector<std::string> heard;
    for (const std::string& line : log)
        if (line.starts_with("Ball "))
            heard.push_back(line);
    EXPECT_EQ(heard.front(), "Ball TriggerEnter Zone");
    EXPECT_EQ(heard.back(), "Ball TriggerExit Zone");
}

TEST_F(ContactScene, AKinematicBodyMeetsTriggersButNoStaticWalls) {
    BoxCollider& wall = Box("Wall", {0, 0, 0});
    Listen(wall.GetGameObject());
    BoxCollider& zone = Box("Zone", {0, 0, 5});
    zone.SetIsTrigger(true);
    Listen(zone.GetGameObject());
    SphereCollider& mover = Sphere("Mover", {0, 0, -3}, 0.5f);
    mover.GetGameObject().AddComponent<RigidBody>().SetIsKinematic(true);
    for (int i = 0; i < 100; ++i) {
        // Moves 0.1 m per step from z -3 to 6.9, straight through the wall and then the zone at
        // 4.5 to 5.5. With a radius of 0.5 the sphere is clear of the zone past z 6, so the exit
        // also falls within the loop.
        mover.GetTransform().SetLocalPosition({0, 0, -3 + 0.1f * i});
        Steps(1);
    }
    EXPECT_EQ(Count("Zone TriggerEnter Mover"), 1);
    EXPECT_EQ(Count("Zone TriggerExit Mover"), 1);
    EXPECT_EQ(Count("Wall CollisionEnter Mover"), 0) << "kinematic against static: no contact";
}

TEST_F(ContactScene, AChildCollidersContactsReachTheBodysObjectToo) {
    Floor();
    GameObject& crate = Make("Crate", {0, 1, 0});
    // The crate has a body but no collider of its own, so what it hears must come from the foot
    // below it.
    crate.AddComponent<RigidBody>();
    Listen(crate);
    auto foot = GameObject::Create("Foot");
    foot->GetTransform().SetLocalPosition({0, -0.5f, 0});
    foot->AddComponent<SphereCollider>().SetRadius(0.25f);
    GameObject& f = crate.AddChild(std::move(foot));
    Listener& footEars = Listen(f);
    Seconds(1.0f);
    EXPECT_EQ(Count("Crate CollisionEnter Floor"), 1);
    EXPECT_EQ(Count("Foot CollisionEnter Floor"), 1);
    EXPECT_EQ(Count("Floor CollisionEnter Foot"), 0) << "the floor has no listener";
    ASSERT_FALSE(footEars.lastContacts.empty());
    EXPECT_NEAR(f.GetTransform().Position().y, 0.25f, 0.02f);
}

TEST_F(ContactScene, TheSceneMatrixDecidesWhichLayersMeet) {
    GameObject& settings = Make("Physics");
    auto& s = settings.AddComponent<PhysicsSettings>();
    s.ignoreLayerCollisions = {{8, 9}};
    // The list is filled in after the component is added, so it has to be pushed to the world by
    // hand.
    s.Apply();
    EXPECT_TRUE(world.GetIgnoreLayerCollision(9, 8)) << "both ways";
    EXPECT_FALSE(world.GetIgnoreLayerCollision(8, 8));

    Floor(9);
    SphereCollider& ghost = Sphere("Ghost", {0, 1, 0}, 0.5f, 8);
    ghost.GetGameObject().AddComponent<RigidBody>();
    // The control: the same drop on a layer that still meets the floor's, so a floor that stopped
    // nothing at all would be noticed.
    SphereCollider& ball = Sphere("Ball", {3, 1, 0}, 0.5f, 7);
    ball.GetGameObject().AddComponent<RigidBody>();
    Seconds(1.0f);
    EXPECT_LT(ghost.GetTransform().Position().y, -1.0f) << "fell through the floor";
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
    // Queries take their own mask and ignore the matrix.
    EXPECT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, LayerMask::Of(9)));

    // The settings go with their scene: everything collides again.
    Destroy(&settings);
    Steps(1);
    EXPECT_FALSE(world.GetIgnoreLayerCollision(8, 9));
}

TEST_F(ContactScene, HooksThatDisableOrDestroyDoNotStopTheRest) {
    BoxCollider& floor = Floor();
    Listener& floorEars = Listen(floor.GetGameObject());
    // Three balls land in the same step; the floor's hook switches off the first it hears
    // of and destroys the second, mid-dispatch.
    std::vector<SphereCollider*> balls;
    for (int i = 0; i < 3; ++i) {
        // Equal heights leave each ball 0.1 m to fall, so the three land together, in about the
        // seventh step; the spacing of 3 m keeps them from touching one another.
        SphereCollider& b = Sphere("Ball" + std::to_string(i), {3.0f * i, 0.6f, 0}, 0.5f);
        b.GetGameObject().AddComponent<RigidBody>();
        Listen(b.GetGameObject());
        balls.push_back(&b);
    }
    int heard = 0;
    floorEars.react = [&](const std::string& hook, Collider& other) {
        // Stays are ignored so that heard counts landings alone: at 0 the ball is switched off, at
        // 1 destroyed, and from 2 on the hook just counts.
        if (hook != "CollisionEnter")
            return;
        if (heard == 0)
            other.GetGameObject().SetActive(false);
        else if (heard == 1)
            Destroy(&other.GetGameObject());
        ++heard;
    };
    // A second listener on the floor that disables itself on its first call: the first
    // keeps hearing, it does not.
    Listener& quitter = Listen(floor.GetGameObject());
    int quitterCalls = 0;
    quitter.react = [&](const std::string&, Collider&) {
        ++quitterCalls;
        // Disabled in the middle of a dispatch that still has landings to report, so the next ones
        // must pass it by.
        quitter.SetEnabled(false);
    };

    Seconds(0.5f);
    EXPECT_EQ(heard, 3) << "every landing reached the floor";
    EXPECT_EQ(quitterCalls, 1);
    // Ball0 was switched off by the floor's first hook before its own side was told.
    EXPECT_EQ(Count("Ball0 CollisionEnter Floor"), 0);
    EXPECT_EQ(Count("Ball2 CollisionEnter Floor"), 1);
    EXPECT_GT(Count("Ball2 CollisionStay Floor"), 0);
    // The switched-off and the destroyed ball never exit.
    EXPECT_EQ(Count("Floor CollisionExit Ball0"), 0);
    EXPECT_EQ(Count("Floor CollisionExit Ball1"), 0);
    EXPECT_EQ(world.BodyCount(), 1u);

    // Switched back on, the first ball meets the floor anew.
    log.clear();
    // heard stands at 3 by now, so the floor's reaction does nothing but count and the ball stays
    // active this time.
    balls[0]->GetGameObject().SetActive(true);
    Seconds(0.2f);
    EXPECT_EQ(Count("Floor CollisionEnter Ball0"), 1);
    EXPECT_EQ(Count("Ball0 CollisionEnter Floor"), 1);
}

// The same scene in two fresh engines gives the same calls in the same order.
TEST(PhysicsContactOrder, TheSameSceneGivesTheSameNotifications) {
    auto run = [] {
        // Declared before the engine, so it is still there while the engine and the listeners that
        // point to it are torn down.
        std::vector<std::string> log;
        Engine engine{EngineOptions{.contentDir = {}, .openAudioDevice = false, .randomSeed = 1}};
        Scene& scene = Engine::Scenes().CreateScene("Order");
        auto listen = [&](GameObject& o) { o.AddComponent<Listener>().log = &log; };
        GameObject& floor = scene.CreateObject("Floor");
        floor.GetTransform().SetLocalPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
        listen(floor);
        for (int i = 0; i < 4; ++i) {
            GameObject& b = scene.CreateObject("B" + std::to_string(i));
            // The balls are 0.9 m apart along X but 1 m wide, so a higher one strikes its lower
            // neighbour on the way down. That brings contacts between bodies into the comparison,
            // not just landings on the floor.
            b.GetTransform().SetLocalPosition({0.9f * i, 0.5f + 1.2f * i, 0});
            b.AddComponent<SphereCollider>();
            b.AddComponent<RigidBody>();
            listen(b);
        }
        for (int i = 0; i < 100; ++i)
            engine.Frame(kStep);
        return log;
    };
    const std::vector<std::string> first = run();
    const std::vector<std::string> second = run();
    // Two runs that recorded nothing would compare equal, so a fair number of lines is required
    // first.
    ASSERT_GT(first.size(), 20u);
    EXPECT_EQ(first, second);
}

TEST_F(ContactScene, TurningASolidIntoATriggerLetsBodiesThroughAndTellsThem) {
    BoxCollider& floor = Floor();
    Listen(floor.GetGameObject());
    SphereCollider& ball = Sphere("Ball", {0, 1, 0}, 0.5f);
    ball.GetGameObject().AddComponent<RigidBody>();
    Seconds(1.0f);
    ASSERT_EQ(Count("Floor CollisionEnter Ball"), 1);
    log.clear();
    floor.SetIsTrigger(true);
    Seconds(0.5f);
    EXPECT_LT(ball.GetTransform().Position().y, 0.0f) << "falls into it";
    EXPECT_EQ(Count("Floor TriggerEnter Ball"), 1);
    EXPECT_EQ(Count("Floor CollisionExit Ball"), 1) << "the solid pair ended";
    EXPECT_LT(std::find(log.begin(), log.end(), "Floor CollisionExit Ball") - log.begin(),
              std::find(log.begin(), log.end(), "Floor TriggerEnter Ball") - log.begin());
}

TEST_F(ContactScene, EvenTearingTheWholeSceneDownInAHookIsSafe) {
    BoxCollider& floor = Floor();
    // After the first landing this reference and the balls' objects are gone, so the checks below
    // read just the log and the world.
    Listener& floorEars = Listen(floor.GetGameObject());
    for (int i = 0; i < 3; ++i) {
        SphereCollider& b = Sphere("Ball" + std::to_string(i), {3.0f * i, 0.6f, 0}, 0.5f);
        b.GetGameObject().AddComponent<RigidBody>();
        Listen(b.GetGameObject());
    }
    // The first landing frees every object at once, the listener's own included; the
    // notifications still due for them are dropped.
    floorEars.react = [this](const std::string&, Collider&) { scene.DestroyAll(); };
    Seconds(0.5f);
    // Three landings told to both sides would be six lines; the first one clears the scene, so the
    // other five must not arrive.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(world.ColliderCount(), 0u);
    EXPECT_EQ(world.BulletObjectCount(), 0);
}

}  // namespace
