// The aim search: priority beats distance, equal priorities keep the cast's order, an
// obstacle hides a target, hits not beyond minDistance are dropped, and the marking
// follows the best target frame by frame.
#include <vector>

#include "HeroTestSupport.h"

namespace HeroTest {
namespace {

class AimScene : public HeroScene {
protected:
    void SetUp() override {
        HeroScene::SetUp();
        MakeHero({0.0f, 0.0f, -30.0f});  // out of the way of the cast
        // The search ray: from (0, 10, 0) straight down the -Y axis.
        ray.origin = {0.0f, 10.0f, 0.0f};
        ray.direction = {0.0f, -1.0f, 0.0f};
        aim->sphereRadius = 0.5f;
    }
    void Search() { aim->Search(ray); }
    Ray ray;
};

TEST_F(AimScene, ThePriorityOrderAndLineOfSightPickTheTarget) {
    struct Placed {
        const char* name;
        float height;  // along the ray: higher is nearer the origin
        int priority;
    };
    struct Case {
        const char* label;
        std::vector<Placed> targets;
        float obstacleHeight;  // an obstacle slab this high; below 0: none
        float minDistance;
        const char* expected;  // null: nothing marked
    } cases[] = {
        {"priority beats distance", {{"Near", 6, 20}, {"Far", 1, 200}}, -1, 0, "Far"},
        {"money bill over walk path", {{"Path", 6, 0}, {"Bill", 2, 2}}, -1, 0, "Bill"},
        {"a tie keeps the cast's order (nearest first)", {{"A", 2, 5}, {"B", 6, 5}}, -1, 0, "B"},
        {"an obstacle hides the better target", {{"Bomb", 1, 200}, {"Point", 6, 5}}, 3, 0, "Point"},
        {"an obstacle above everything hides all", {{"Bomb", 1, 200}}, 8, 0, nullptr},
        {"a hit not beyond minDistance is dropped",
         {{"Near", 6, 200}, {"Far", 1, 5}},
         -1,
         3.5f,
         "Far"},
        {"nothing on the aim layer", {}, -1, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<GameObject*> made;
        for (const Placed& p : c.targets)
            made.push_back(&Target(p.name, {0.0f, p.height, 0.0f}, p.priority).GetGameObject());
        if (c.obstacleHeight >= 0.0f) {
            GameObject& slab = Make("Obstacle", {0.0f, c.obstacleHeight, 0.0f}, kObstacleLayer);
            slab.AddComponent<BoxCollider>().SetSize({4.0f, 0.2f, 4.0f});
            made.push_back(&slab);
        }
        aim->minDistance = c.minDistance;
        Search();
        const Core::AimResult& r = aim->NearestAimResult();
        if (c.expected) {
            ASSERT_TRUE(r.IsActive);
            ASSERT_NE(r.Hit.HitObject(), nullptr);
            EXPECT_EQ(r.Hit.HitObject()->Name(), c.expected);
            EXPECT_TRUE(r.AimTarget->IsMainTarget());
        } else {
            EXPECT_FALSE(r.IsActive);
        }
        for (GameObject* o : made)
            Destroy(o);
        Frames(1);
        Search();  // forget the last target's mark for the next case
    }
}

TEST_F(AimScene, AHitAtTheOriginOrExactlyAtMinDistanceIsNeverChosen) {
    // A target around the ray's origin: the cast reports it at distance 0.
    TestTarget& inside = Target("Inside", {0.0f, 10.0f, 0.0f}, 200);
    Search();
    EXPECT_FALSE(aim->NearestAimResult().IsActive);

    // The sphere (radius 0.5) first touches the top face (y = 5.5) about 4 units down.
    Destroy(&inside.GetGameObject());
    Frames(1);
    TestTarget& t = Target("Box", {0.0f, 5.0f, 0.0f}, 5);
    Search();
    ASSERT_TRUE(aim->NearestAimResult().IsActive);
    const float distance = aim->NearestAimResult().Hit.distance;
    EXPECT_NEAR(distance, 4.0f, 0.05f);
    aim->minDistance = distance;
    Search();
    EXPECT_FALSE(aim->NearestAimResult().IsActive) << "exactly at minDistance";
    aim->minDistance = distance - 0.001f;
    Search();
    EXPECT_TRUE(aim->NearestAimResult().IsActive) << "just beyond it";
    EXPECT_EQ(aim->NearestAimResult().AimTarget.Get(), &t);
}

TEST_F(AimScene, MarkingFollowsTheBestTargetAndTheLastOneIsRemembered) {
    TestTarget& a = Target("A", {0.0f, 2.0f, 0.0f}, 5);
    Search();
    Search();
    EXPECT_TRUE(a.IsMainTarget());
    EXPECT_EQ(a.markedCount, 1) << "marked once while it stays best";

    TestTarget& b = Target("B", {0.0f, 6.0f, 0.0f}, 20);
    Search();
    EXPECT_FALSE(a.IsMainTarget());
    EXPECT_TRUE(b.IsMainTarget());
    EXPECT_EQ(aim->NearestAimResult().Hit.HitObject(), &b.GetGameObject());

    // Lost for a frame: unmarked but remembered; found again: marked again.
    b.GetGameObject().SetActive(false);
    a.GetGameObject().SetActive(false);
    Search();
    EXPECT_FALSE(aim->NearestAimResult().IsActive);
    EXPECT_FALSE(b.IsMainTarget());
    EXPECT_EQ(aim->NearestAimResult().AimTarget.Get(), &b);
    b.GetGameObject().SetActive(true);
    Search();
    EXPECT_TRUE(aim->NearestAimResult().IsActive);
    EXPECT_TRUE(b.IsMainTarget());
    EXPECT_EQ(b.markedCount, 2);
}

TEST_F(AimScene, AColliderWithoutATargetIsPassedBy) {
    GameObject& bare = Make("Bare", {0.0f, 6.0f, 0.0f}, kTargetLayer);
    bare.AddComponent<BoxCollider>();
    TestTarget& t = Target("Low", {0.0f, 1.0f, 0.0f}, 0);
    Search();
    ASSERT_TRUE(aim->NearestAimResult().IsActive);
    EXPECT_EQ(aim->NearestAimResult().AimTarget.Get(), &t);

    // A collider on a child of the target's object finds the target on its ancestor.
    GameObject& child = Make("Child", {0.0f, 5.0f, 0.0f}, kTargetLayer, &t.GetGameObject());
    child.AddComponent<BoxCollider>();
    t.priority = 10;
    Search();
    EXPECT_EQ(aim->NearestAimResult().Hit.HitObject(), &child);
    EXPECT_EQ(aim->NearestAimResult().AimTarget.Get(), &t);
}

}  // namespace
}  // namespace HeroTest
