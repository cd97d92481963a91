#include "enemies/EnemyVision.h"

#include "enemies/EnemyTestSupport.h"

namespace {

using EnemyTest::EnemyScene;

class EnemyVisionTest : public EnemyScene {
protected:
    Platform::GameObject& Target(const glm::vec3& p) {
        auto obj = Platform::GameObject::Create("Target");
        obj->GetTransform().SetPosition(p);
        return Scene().AddRoot(std::move(obj));
    }
};

TEST_F(EnemyVisionTest, TheViewIsAStrictConeWithAHeightBandAndATouchRange) {
    // Enemy at the origin looking along +Z; cone 90 degrees, range 5.
    auto& enemy = AddEnemy("Watcher", {0, 0, 0}, {0, 0, 1}, 90.0f, 5.0f);
    const auto& vision = *enemy.GetEnemyVision();
    struct Case {
        const char* what;
        glm::vec3 at;
        bool seen;
    };
    const Case cases[] = {
        {"ahead, just inside the range", {0, 0, 4.99f}, true},
        {"ahead, exactly at the range", {0, 0, 5.0f}, false},
        {"just inside half the opening angle", {2.9f, 0, 3.0f}, true},
        {"just outside half the opening angle", {3.1f, 0, 3.0f}, false},
        {"0.99 above", {0, 0.99f, 3}, true},
        {"1 above", {0, 1.0f, 3}, false},
        {"9.99 below", {0, -9.99f, 3}, true},
        {"10 below", {0, -10.0f, 3}, false},
        {"0.5 behind, inside the touch range", {0, 0, -0.5f}, true},
        {"2 behind", {0, 0, -2.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vision.CanSeeObject(Target(c.at)), c.seen) << c.what;

    // A half-circle cone: a point straight to the side is exactly at half its opening.
    const auto& wide = *AddEnemy("Wide", {20, 0, 0}, {0, 0, 1}, 180.0f, 5.0f).GetEnemyVision();
    EXPECT_FALSE(wide.CanSeeObject(Target({23, 0, 0}))) << "exactly at half the opening angle";
    EXPECT_TRUE(wide.CanSeeObject(Target({23, 0, 0.01f})));

    Platform::GameObject& hidden = Target({0, 0, 3});
    hidden.SetActive(false);
    EXPECT_FALSE(vision.CanSeeObject(hidden)) << "an inactive object is never seen";
}

TEST_F(EnemyVisionTest, ObstaclesBlockUnlessTheyBelongToTheObject) {
    auto& enemy = AddEnemy("Watcher", {0, 1, 0}, {0, 0, 1}, 90.0f, 8.0f);
    const auto& vision = *enemy.GetEnemyVision();
    Platform::GameObject& target = Target({0, 1, 6});
    // A shield that is the target's own child does not hide it.
    auto shield = Platform::GameObject::Create("Shield");
    shield->SetLayer(EnemyTest::kWallLayer);
    shield->AddComponent<Platform::BoxCollider>().SetSize({2, 2, 0.2f});
    shield->GetTransform().SetLocalPosition({0, 0, -1});
    target.AddChild(std::move(shield));
    Step();
    EXPECT_TRUE(vision.CanSeeObject(target));

    // A low wall at the enemy's height blocks, even for a target above it; one above the
    // enemy's height does not.
    Platform::GameObject& low = AddWall({0, 1, 3}, {3, 0.5f, 0.2f});
    Step();
    EXPECT_FALSE(vision.CanSeeObject(target));
    EXPECT_FALSE(vision.CanSeeObject(Target({0, 1.5f, 6})));
    low.GetTransform().SetPosition({0, 2.5f, 3});
    Step();
    EXPECT_TRUE(vision.CanSeeObject(target));

    // An obstacle within touch range behind the back still blocks the touch.
    AddWall({0, 1, -0.45f}, {3, 2, 0.1f});
    Step();
    EXPECT_FALSE(vision.CanSeeObject(Target({0, 1, -0.8f})));
}

TEST_F(EnemyVisionTest, DieHidesTheConeButTheTestGoesOn) {
    auto& enemy = AddEnemy("Watcher", {0, 0, 0});
    auto& vision = *enemy.GetEnemyVision();
    vision.Die();
    EXPECT_FALSE(vision.cone->GetGameObject().ActiveSelf());
    EXPECT_TRUE(vision.CanSeeObject(Target({0, 0, 3})));
}

}  // namespace
