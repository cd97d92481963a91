/*
 * Checks over time how a web line and a web projectile travel, report their arrival and tidy up.
 * The fixture builds a line with a splat child and a target; tests shoot, advance with Run, and
 * read back the line's end, the colours and the splat's parent. In a full shot the line flies, the
 * splat leaves its parent on arrival and grows, both fade, and the splat returns to the line.
 */
#include "game/GameTestSupport.h"
#include "platform/effects/LineRenderer.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/mesh/SpriteRenderer.h"
#include "player/web/WebLine.h"
#include "player/web/WebProjectile.h"
#include "world/TestObject.h"

using Corvane::Player::WebLine;
using Corvane::Player::WebProjectile;

namespace {

// Keeps a count rather than a flag, so that a repeated notification shows up too.
class CountingShootTarget : public Platform::Component, public Corvane::Core::IWebShoot {
public:
    int shots = 0;
    void GotShoot() override { ++shots; }
};

class WebLineTest : public GameTest::EngineTest {
protected:
    // Both splat renderers sit on the same child, so one look at its parent covers the two. The
    // pointers kept here are borrowed from scene objects.
    void SetUp() override {
        auto& lineObject = Root("WebLine");
        line = &lineObject.AddComponent<Platform::LineRenderer>();
        auto& splatObject = lineObject.AddChild(Platform::GameObject::Create("Splat"));
        sprite = &splatObject.AddComponent<Platform::SpriteRenderer>();
        mesh = &splatObject.AddComponent<Platform::MeshRenderer>();
        splat = &splatObject;
        web = &lineObject.AddComponent<WebLine>();
        web->lineRenderer.Reset(line);
        web->web.Reset(sprite);
        web->webMesh.Reset(mesh);
        auto& targetObject = Root("Target");
        targetObject.GetTransform().SetPosition({0, 0, 6});
        target = &targetObject.AddComponent<Corvane::World::TestObject>();
    }
    // The normal points along -z, back toward the shooter, which is why a hit at z 6 puts the
    // splat at z 5.99.
    Corvane::Core::AimResult Aim(glm::vec3 point) {
        Corvane::Core::AimResult r;
        r.IsActive = true;
        r.AimTarget.Reset(target);
        r.Hit.point = point;
        r.Hit.normal = {0, 0, -1};
        return r;
    }
    // Frames of 0.02 s, so times land on frame ends.
    void Run(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f), 0.02f); }

    Platform::LineRenderer* line = nullptr;
    Platform::SpriteRenderer* sprite = nullptr;
    Platform::MeshRenderer* mesh = nullptr;
    Platform::GameObject* splat = nullptr;
    WebLine* web = nullptr;
    Corvane::World::TestObject* target = nullptr;
};

TEST_F(WebLineTest, AFullShotSplatsOnArrivalAndFadesOnSchedule) {
    const glm::vec4 white(1.0f);
    // The line arrives at 0.3 s and the fade lasts from 0.5 to 2.5 s. The Run calls below stop at
    // 0.1, 0.3, 0.4, 0.6 and 2.6 s.
    web->Shoot({0, 2, 0}, {0, 0, 6}, 0.3f, 2.0f, white, Aim({0, 0, 6}));
    Run(0.1f);
    EXPECT_GT(line->GetPosition(1).z, 0.0f);
    EXPECT_LT(line->GetPosition(1).z, 6.0f);
    EXPECT_EQ(splat->Parent(), &web->GetGameObject());  // not shown before the line arrives

    Run(0.2f);  // arrived: the splat is lent to the world, just above the surface
    EXPECT_NEAR(glm::distance(line->GetPosition(1), glm::vec3(0, 0, 6)), 0.0f, 1e-4f);
    EXPECT_EQ(splat->Parent(), nullptr);
    EXPECT_TRUE(splat->ActiveInHierarchy());
    EXPECT_NEAR(glm::distance(splat->GetTransform().Position(), glm::vec3(0, 0, 5.99f)), 0.0f,
                1e-4f);
    EXPECT_LT(splat->GetTransform().LocalScale().x, 1.0f);

    Run(0.1f);  // grown, not yet fading
    EXPECT_NEAR(splat->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(mesh->GetMaterial().color.a, 1.0f);
    Run(0.2f);  // 0.3 s after arrival: fading
    EXPECT_LT(mesh->GetMaterial().color.a, 1.0f);
    EXPECT_LT(line->startColor.a, 1.0f);
    EXPECT_EQ(sprite->color, white);  // only the mesh fades

    Run(2.0f);  // 0.2 + 2 s after arrival: transparent, back under the web line
    EXPECT_EQ(mesh->GetMaterial().color.a, 0.0f);
    EXPECT_EQ(line->startColor.a, 0.0f);
    EXPECT_EQ(line->endColor.a, 0.0f);
    EXPECT_EQ(splat->Parent(), &web->GetGameObject());
    EXPECT_TRUE(splat->ActiveInHierarchy());
}

TEST_F(WebLineTest, ASecondShotKillsTheFirstFadeAndMovesTheSplat) {
    const glm::vec4 white(1.0f);
    web->Shoot({0, 2, 0}, {0, 0, 6}, 0.3f, 2.0f, white, Aim({0, 0, 6}));
    // This is 0.3 s into the first fade, so the second shot has a running fade to stop.
    Run(0.8f);
    ASSERT_LT(line->startColor.a, 1.0f);
    target->GetTransform().SetPosition({4, 0, 6});
    web->Shoot({0, 2, 0}, {4, 0, 6}, 0.3f, 2.0f, white, Aim({4, 0, 6}));
    // Read before any frame runs: the shot itself restores the full colour.
    EXPECT_EQ(line->startColor.a, 1.0f);
    // The second line is still in flight at 0.26 of its 0.3 s; a surviving first fade would have
    // dimmed it again by now.
    Run(0.26f);
    EXPECT_EQ(line->startColor.a, 1.0f);  // the first fade is dead, the second not started
    Run(0.06f);
    EXPECT_NEAR(glm::distance(splat->GetTransform().Position(), glm::vec3(4, 0, 5.99f)), 0.0f,
                1e-4f);
    EXPECT_EQ(mesh->GetMaterial().color.a, 1.0f);
}

TEST_F(WebLineTest, TheShortShotKeepsTheLineColours) {
    // Starting from alpha 0 makes it visible if the shot were to reset the colours.
    line->startColor = line->endColor = glm::vec4(1, 1, 1, 0);
    // This overload gets no colour and no aim result, so the splat stays under the line; the
    // returned tween ends with the flight.
    auto tween = web->Shoot({0, 2, 0}, {0, 0, 6}, 0.3f);
    ASSERT_TRUE(tween);
    Run(0.3f);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_NEAR(glm::distance(line->GetPosition(1), glm::vec3(0, 0, 6)), 0.0f, 1e-4f);
    EXPECT_EQ(line->startColor.a, 0.0f);
    EXPECT_EQ(splat->Parent(), &web->GetGameObject());
}

TEST_F(WebLineTest, AProjectileArrivesByItsSpeedNotifiesOnceAndGoesTwoSecondsLater) {
    auto& projectileObject = Root("WebProjectile");
    auto& projectile = projectileObject.AddComponent<WebProjectile>();
    auto& shootTarget = Root("Bomb").AddComponent<CountingShootTarget>();
    int callbacks = 0;
    // The hit falls between 0.48 and 0.52 s for 5 units, which fits a speed of about 10 units per
    // second.
    projectile.Shoot({0, 0, 5}, &shootTarget, [&] { ++callbacks; });
    EXPECT_TRUE(projectile.IsActive());
    Run(0.48f);
    EXPECT_EQ(shootTarget.shots, 0);
    Run(0.04f);
    EXPECT_EQ(shootTarget.shots, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(projectile.IsActive());
    // The Ref turns false once the object is destroyed, where a plain reference would dangle. It
    // must hold at 2.42 s and be empty by 2.62 s, either side of two seconds after the hit.
    Platform::Ref<Platform::GameObject> ref(&projectileObject);
    Run(1.9f);
    EXPECT_TRUE(ref);
    Run(0.2f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(shootTarget.shots, 1);
}

}  // namespace
