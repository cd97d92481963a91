/*
 * Builds a shooter by hand, with arm, gun, laser sight and panel, and checks how it charges, aims,
 * shows its charge and fires; single projectiles are then tested without a shooter. The charge
 * grows by frame time scaled with the hero's time scale, and a shot leaves when it reaches
 * shootRate; the panel and the sight follow the same charge. Shots and impacts come from two pools
 * made in the fixture's constructor, and the tests count what is out of them. Frames last 1/60 s
 * unless Step is given another time.
 */
#include "enemies/EnemyAttacker.h"

#include <array>

#include "enemies/EnemyCanvas.h"
#include "enemies/EnemyTestSupport.h"
#include "platform/animation/AimController.h"
#include "platform/animation/AimIK.h"
#include "platform/ui/Image.h"

namespace {

using Corvane::EnemySystem::Enemy;
using Corvane::EnemySystem::EnemyAttacker;
using Corvane::EnemySystem::EnemyCanvas;
using Corvane::EnemySystem::EnemyProjectile;
using Corvane::EnemySystem::EnemyWeapon;
using EnemyTest::EnemyScene;

class EnemyShootingTest : public EnemyScene {
protected:
    EnemyShootingTest() {
        auto projectile = Platform::GameObject::Create("Projectile");
        auto& sphere = projectile->AddComponent<Platform::SphereCollider>();
        sphere.SetRadius(0.1f);
        sphere.SetIsTrigger(true);
        auto& body = projectile->AddComponent<Platform::RigidBody>();
        body.SetIsKinematic(true);
        auto& p = projectile->AddComponent<EnemyProjectile>();
        p.rb.Reset(&body);
        // Made inactive before it joins the scene, so the template itself neither moves nor hits
        // anything; the pool uses it as its prefab.
        projectile->SetActive(false);
        Platform::GameObject& templ = Scene().AddRoot(std::move(projectile));

        auto impact = Platform::GameObject::Create("Impact");
        impact->SetActive(false);
        Platform::GameObject& impactTempl = Scene().AddRoot(std::move(impact));

        auto pools = Platform::GameObject::Create("Pools");
        auto shotPool = Platform::GameObject::Create("Shots");
        projectiles = &shotPool->AddComponent<Platform::ObjectPool>();
        projectiles->prefab.Reset(&templ);
        auto impactPool = Platform::GameObject::Create("Impacts");
        impacts = &impactPool->AddComponent<Platform::ObjectPool>();
        impacts->prefab.Reset(&impactTempl);
        auto& manager = pools->AddComponent<Corvane::Core::PoolManager>();
        manager.enemyProjectilePool.Reset(projectiles);
        manager.projectileDiePool.Reset(impacts);
        // Moving the handles passes ownership to the parent and leaves the objects in place, so
        // the pointers taken above stay valid.
        pools->AddChild(std::move(shotPool));
        pools->AddChild(std::move(impactPool));
        Scene().AddRoot(std::move(pools));
    }

    // A shooter at `position` facing +Z: its gun arm, the gun with its sight, the panel.
    EnemyAttacker& AddShooter(const glm::vec3& position) {
        Enemy& enemy = AddEnemy("Shooter", position, {0, 0, 1}, 10.0f, 1.0f);
        Platform::GameObject& root = enemy.GetGameObject();
        auto arm = Platform::GameObject::Create("Arm");
        auto& ik = arm->AddComponent<Platform::AimIK>();
        auto& controller = arm->AddComponent<Platform::AimController>();
        controller.ik.Reset(&ik);
        auto gun = Platform::GameObject::Create("Gun");
        gun->GetTransform().SetLocalPosition({0, 0.5f, 0.5f});
        auto& weapon = gun->AddComponent<EnemyWeapon>();
        auto sight = Platform::GameObject::Create("Laser");
        sight->SetActive(false);
        weapon.laser.Reset(&gun->AddChild(std::move(sight)));
        arm->AddChild(std::move(gun));
        Platform::GameObject& armObject = root.AddChild(std::move(arm));

        auto& attacker = root.AddComponent<EnemyAttacker>();
        attacker.enemy.Reset(&enemy);
        attacker.aimIK.Reset(&ik);
        attacker.aimController.Reset(&controller);
        attacker.weapon.Reset(armObject.GetComponentInChildren<EnemyWeapon>(true));

        auto panel = Platform::GameObject::Create("Panel");
        auto& canvas = panel->AddComponent<EnemyCanvas>();
        canvas.enemy.Reset(&enemy);
        canvas.attacker.Reset(&attacker);
        // The names select three different fields: Gauge the container, Caution the warning, and
        // whatever is left, here Fill, the image that fills up.
        for (const char* name : {"Gauge", "Caution", "Fill"}) {
            auto o = Platform::GameObject::Create(name);
            auto& image = o->AddComponent<Platform::Image>();
            o->SetActive(false);
            panel->AddChild(std::move(o));
            Platform::Ref<Platform::Image>& slot =
                std::string(name) == "Gauge"     ? canvas.fillImageContainer
                : std::string(name) == "Caution" ? canvas.caution
                                                 : canvas.fillImage;
            slot.Reset(&image);
        }
        root.AddChild(std::move(panel));
        return attacker;
    }

    // Shots that are out of the pool now, not shots ever fired: one that has ended and been
    // despawned no longer counts.
    int Shots() const { return projectiles->SpawnedCount(); }

    Platform::ObjectPool* projectiles = nullptr;
    Platform::ObjectPool* impacts = nullptr;
};

TEST_F(EnemyShootingTest, ChargesTenTimesSlowerWhileTheHeroIsIdle) {
    // Slow shots at a hero far in front (beyond the short sight): each is still flying,
    // out of the pool, when the next is counted.
    EnemyAttacker& attacker = AddShooter({0, 0, 0});
    // Wider than the 90 units to the hero, who would otherwise be out of range and stop the
    // charge.
    attacker.detectPlayerRadius = 100.0f;
    // The cases together last 488 frames, about 8.1 s. At 5 units a second no shot covers 90 units
    // by then, and none reaches the ten seconds after which a shot ends by itself, so the count
    // does not drop.
    attacker.shootSpeed = 5.0f;
    PlaceHero({0, 0, 90});
    Step();
    StartGame();
    struct Case {
        float factor;
        int frames;
        int shots;
    };
    // shootRate 0.2 s of slowed time: every 12 frames at full speed, every 120 when idle
    // (the counts leave a few frames for the rounding of summed frame times).
    const Case cases[] = {{1.0f, 122, 10}, {0.1f, 126, 1}, {0.1f, 240, 2}};
    // The charge is not reset between cases. In nominal frames, 122 / 12 gives 10 shots and 2
    // frames over, worth 20 idle ones; 20 + 126 = 146 gives 1 shot and 26 over; 26 + 240 = 266
    // gives 2.
    for (const Case& c : cases) {
        player->timeScale = c.factor;
        const int before = Shots();
        Step(c.frames);
        EXPECT_EQ(Shots() - before, c.shots) << "factor " << c.factor << ", " << c.frames;
    }
    EXPECT_TRUE(attacker.enemy->PlayerController() == player);
}

TEST_F(EnemyShootingTest, NothingIsFiredBeforeTheGameStartsOrWithinTwoUnits) {
    EnemyAttacker& attacker = AddShooter({0, 0, 0});
    PlaceHero({0, 0, 5});
    player->timeScale = 1.0f;
    Step(60);
    EXPECT_EQ(Shots(), 0) << "before the first touch";
    // The hero was in range all along, so it is the missing start of the game that held the fire.
    EXPECT_TRUE(attacker.IsInRange());

    StartGame();
    PlaceHero({0, 0, 1.5f});
    Step(60);
    EXPECT_EQ(Shots(), 0) << "inside two units the charge fills and empties without a shot";
    // With the hero 1.5 units away this returns false, so the result cannot be read the way its
    // name suggests.
    EXPECT_TRUE(attacker.IsPlayerTooCloseToMe() == false);
}

TEST_F(EnemyShootingTest, TheSightAndThePanelFollowTheChargeAndLeavingRangeDropsIt) {
    EnemyAttacker& attacker = AddShooter({0, 0, 0});
    attacker.shootRate = 1.0f;
    PlaceHero({0, 0, 8});
    player->timeScale = 1.0f;
    Step();
    StartGame();
    Platform::GameObject& root = attacker.GetGameObject();
    Platform::GameObject& sight = *root.Find("Arm/Gun/Laser");
    auto& canvas = *root.Find("Panel")->GetComponent<EnemyCanvas>();
    struct Case {
        int frames;  // from the start of the charge
        bool gauge;
        bool caution;
        float fill;
    };
    // Ratios 0.5, 0.65 and 0.833 of a one-second charge.
    const Case cases[] = {{30, true, false, 0.0f},
                          {39, false, true, 0.0f},
                          {50, false, true, (50.0f / 60 - 0.65f) / 0.35f}};
    int done = 0;
    for (const Case& c : cases) {
        // Frames are counted from the start of the charge, so the steps actually run are 30, 9 and
        // 11.
        Step(c.frames - done);
        done = c.frames;
        EXPECT_EQ(canvas.fillImageContainer->GetGameObject().ActiveSelf(), c.gauge) << c.frames;
        EXPECT_EQ(canvas.caution->GetGameObject().ActiveSelf(), c.caution) << c.frames;
        // The fill stays at 0 up to a ratio of 0.65, where the caution replaces the gauge, and
        // then runs to 1 over the remaining 0.35. At frame 50 that is (0.833 - 0.65) / 0.35 =
        // 0.524.
        EXPECT_NEAR(canvas.fillImage->fillAmount, c.fill, 1e-3f) << c.frames;
        // The gun reads the charge before or after the attacker adds to it: a frame apart.
        if (c.frames == 30 || c.frames == 50)
            EXPECT_EQ(sight.ActiveSelf(), c.caution) << "the laser sight comes on with the caution";
    }
    const float weight = attacker.aimIK->positionWeight;
    EXPECT_GT(weight, 0.99f);

    PlaceHero({0, 0, 20});
    Step();
    EXPECT_EQ(attacker.ShootTimer(), 0.0f);
    EXPECT_FALSE(attacker.IsInRange());
    EXPECT_FALSE(canvas.caution->GetGameObject().ActiveSelf());
    EXPECT_FALSE(canvas.fillImageContainer->GetGameObject().ActiveSelf());
    // One frame out of range takes away 10/60 of the weight, so about 1 falls to about 0.833.
    EXPECT_NEAR(attacker.aimIK->positionWeight, weight * (1.0f - 10.0f / 60.0f), 1e-4f);
    // The gun may read the charge a frame late, so the sight gets one more frame to go out.
    Step();
    EXPECT_FALSE(sight.ActiveSelf());
}

TEST_F(EnemyShootingTest, ADeadShooterLowersItsGunAndFiresNoMore) {
    EnemyAttacker& attacker = AddShooter({0, 0, 0});
    PlaceHero({0, 0, 8});
    player->timeScale = 1.0f;
    Step();
    StartGame();
    // One frame short of the 12-frame charge: at 11/12 = 0.92 the caution is up and the next frame
    // would bring a shot.
    Step(11);
    EXPECT_EQ(attacker.aimController->target.Get(), player->aimPoint)
        << "registration points the aim at the hero's aim point";
    attacker.enemy->Kill();
    // No frame has run since the kill, so the weight and the controller must be switched off
    // within Kill itself.
    EXPECT_EQ(attacker.aimIK->positionWeight, 0.0f);
    EXPECT_FALSE(attacker.aimController->Enabled());
    const int shots = Shots();
    Step(60);
    EXPECT_EQ(Shots(), shots);
    Platform::GameObject& root = attacker.GetGameObject();
    EXPECT_FALSE(root.Find("Arm/Gun/Laser")->ActiveSelf());
    EXPECT_FALSE(root.Find("Panel/Caution")->ActiveSelf());
    EXPECT_FALSE(root.Find("Panel/Gauge")->ActiveSelf());
}

class EnemyProjectileTest : public EnemyShootingTest {
protected:
    // A shot from (0, 0.5, 0) toward the hero at z = -distance, at `speed`, full speed.
    EnemyProjectile& Fire(float speed, int& ends) {
        Platform::GameObject* shot = projectiles->Spawn({0, 0.5f, 0}, glm::quat(1, 0, 0, 0));
        auto& p = *shot->GetComponent<EnemyProjectile>();
        // The callback holds ends by reference, so the counter must outlive the shot. Despawning
        // returns the object to the pool without destroying it, and the tests go on to read the
        // projectile after its end.
        p.Shoot(*player, {0, 0, -1}, speed, [this, shot, &ends] {
            ++ends;
            projectiles->Despawn(shot);
        });
        return p;
    }
};

TEST_F(EnemyProjectileTest, NeverPassesThroughAWallOrTheHeroAtAnyFrameTime) {
    struct Case {
        float dt;
        float speed;
        bool wall;
    };
    // Travel in one frame is 0.83, 20, 20 and 1 units, against a thin wall 3 units away and a hero
    // 8 units away.
    const Case cases[] = {{1.0f / 60.0f, 50.0f, true},
                          {0.1f, 200.0f, true},
                          {0.1f, 200.0f, false},
                          {0.1f, 10.0f, false}};
    // Off the 4-unit strides of the fastest case, so a teleporting shot would jump it.
    Platform::GameObject& wall = AddWall({0, 0.5f, -3}, {4, 4, 0.05f});
    player->timeScale = 1.0f;
    PlaceHero({0, 0, -8});
    Step();
    StartGame();
    // One scene serves all the cases, so the wall, the hero's life and his hit count are set again
    // for each, and impacts are compared with the count before the shot.
    for (const Case& c : cases) {
        wall.SetActive(c.wall);
        player->alive = true;
        player->projectileHits = 0;
        const int impactsBefore = impacts->SpawnedCount();
        int ends = 0;
        EnemyProjectile& p = Fire(c.speed, ends);
        for (int i = 0; i < 40 && p.IsActive(); ++i)
            Step(1, c.dt);
        EXPECT_FALSE(p.IsActive()) << c.dt << " " << c.speed;
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(impacts->SpawnedCount() - impactsBefore, 1) << "one impact per shot";
        EXPECT_EQ(player->projectileHits, c.wall ? 0 : 1) << c.dt << " " << c.speed;
        // The pooled object keeps the position it ended at. Flight is toward negative z, so a
        // greater z means that it stopped short.
        const float z = p.GetTransform().Position().z;
        if (c.wall)
            EXPECT_GT(z, -3.0f) << "ends at the wall, on the near side";
        else
            EXPECT_GT(z, -8.0f) << "ends at the hero, not past him";
        impacts->DespawnAll();
    }
}

TEST_F(EnemyProjectileTest, CollidersOutsideItsMaskDoNotEndIt) {
    // The shooter's own body, on the enemy layer, around the muzzle.
    auto body = Platform::GameObject::Create("ShooterBody");
    body->SetLayer(EnemyTest::kEnemyLayer);
    // The sphere is centred on the muzzle, so the shot starts inside it and has to fly out.
    body->AddComponent<Platform::SphereCollider>().SetRadius(0.6f);
    body->GetTransform().SetPosition({0, 0.5f, 0});
    Scene().AddRoot(std::move(body));
    player->timeScale = 1.0f;
    PlaceHero({0, 0, -6});
    Step();
    StartGame();
    int ends = 0;
    EnemyProjectile& shot = Fire(10.0f, ends);
    // Set after Shoot but before a frame has run, so it holds for the whole flight.
    shot.hitMask = Platform::LayerMask::Of(EnemyTest::kPlayerLayer);
    // Fifty frames at 10 units a second cover 8.3 units, enough to reach the hero at 6.
    Step(50);
    EXPECT_EQ(player->projectileHits, 1) << "it left the body and reached the hero";
    EXPECT_EQ(ends, 1);
}

TEST_F(EnemyProjectileTest, SlowMotionCrawlsAndTheLifetimeEndsItOnce) {
    player->timeScale = 0.1f;
    PlaceHero({0, 0, -300});
    Step();
    StartGame();
    int ends = 0;
    EnemyProjectile& p = Fire(10.0f, ends);
    Step(60);
    EXPECT_NEAR(p.GetTransform().Position().z, -1.0f, 0.05f) << "a tenth of 10 units a second";
    // With the first 60 this makes 600 frames, ten seconds. The lifetime ignores the hero's slow
    // motion: on slowed time only one second would have passed. The shot is then about 10 units
    // out, far from the hero at 300.
    Step(540);
    EXPECT_FALSE(p.IsActive()) << "ten seconds of game time";
    EXPECT_EQ(ends, 1);
    // A shot that runs out of time leaves an impact too.
    EXPECT_EQ(impacts->SpawnedCount(), 1);
    Step(60);
    EXPECT_EQ(ends, 1);
}

}  // namespace
