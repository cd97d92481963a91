/*
 * Loads the content directory, builds the projectile and impact pools from its templates, and
 * plays the loaded enemies against the test hero. One test follows a shooter from its charge to
 * the hit, the other an enemy's death through its payment, material, mesh and vision cone. SetUp
 * wires both pools into the pool manager before an enemy is placed, as shots and impacts are drawn
 * from them.
 */
#include <vector>

#include "enemies/EnemyCanvas.h"
#include "enemies/EnemyTestSupport.h"
#include "modules/wallets/Wallet.h"
#include "platform/animation/AimController.h"
#include "platform/data/ContentLibrary.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/scene/Instantiate.h"

namespace {

using Corvane::EnemySystem::Enemy;
using Corvane::EnemySystem::EnemyAttacker;
using EnemyTest::EnemyScene;

// The shipped enemy templates, read through the real loader and played against the
// stand-in hero: what they reference is there and wired as the code expects.
class EnemyContentTest : public EnemyScene {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can count on a
        // loaded library.
        ASSERT_TRUE(library.Load(Platform::Engine::Assets(), errors)) << Describe();
        for (const char* name : {"EnemyProjectile", "ProjectileImpact"}) {
            const Platform::GameObject* t = library.Template(name, errors);
            ASSERT_NE(t, nullptr) << Describe();
            Platform::GameObject& copy = Platform::Instantiate(*t, Scene());
            // The copy serves only as the pool's prefab; left active, it would take part in the
            // scene itself.
            copy.SetActive(false);
            auto pool = Platform::GameObject::Create(std::string(name) + "Pool");
            auto& p = pool->AddComponent<Platform::ObjectPool>();
            p.prefab.Reset(&copy);
            (std::string(name) == "EnemyProjectile" ? projectiles : impacts) = &p;
            Scene().AddRoot(std::move(pool));
        }
        auto pools = Platform::GameObject::Create("Pools");
        auto& manager = pools->AddComponent<Corvane::Core::PoolManager>();
        manager.enemyProjectilePool.Reset(projectiles);
        manager.projectileDiePool.Reset(impacts);
        Scene().AddRoot(std::move(pools));
    }
    // The name must be that of a template with an Enemy on its root object, as both are
    // dereferenced here. EXPECT is used because the ASSERT macros need a function that returns
    // void.
    Enemy& Place(const char* name, const glm::vec3& at) {
        const Platform::GameObject* t = library.Template(name, errors);
        EXPECT_NE(t, nullptr) << Describe();
        Platform::GameObject& e = Platform::Instantiate(*t, at, glm::quat(1, 0, 0, 0), Scene());
        return *e.GetComponent<Enemy>();
    }
    std::string Describe() const {
        std::string s;
        for (auto& e : errors)
            s += e.ToString() + "\n";
        return s;
    }

    Platform::ContentLibrary library{CORVANE_CONTENT_DIR};
    std::vector<Platform::ContentError> errors;
    // Owned by the scene through the pool objects; SetUp fills both pointers in.
    Platform::ObjectPool* projectiles = nullptr;
    Platform::ObjectPool* impacts = nullptr;
};

TEST_F(EnemyContentTest, TheShooterChargesFiresAPooledShotThatKillsTheHero) {
    Enemy& shooter = Place("ShooterEnemy", {0, 0, 0});
    PlaceHero({0, 0, 8});  // in range, beyond the cone
    player->timeScale = 1.0f;
    Step();
    StartGame();
    auto* attacker = shooter.GetGameObject().GetComponent<EnemyAttacker>();
    ASSERT_NE(attacker, nullptr);
    EXPECT_EQ(attacker->aimController->target.Get(), player->aimPoint);
    // Gives the charge and the flight up to 120 frames, two seconds, and stops at the first hit so
    // that a second shot cannot raise the count.
    for (int i = 0; i < 120 && player->projectileHits == 0; ++i)
        Step();
    EXPECT_EQ(player->projectileHits, 1);
    EXPECT_GE(impacts->SpawnedCount(), 1);
    EXPECT_TRUE(shooter.IsAlive());
}

TEST_F(EnemyContentTest, AnEnemyDiesWithItsVisualsAndPaysIntoTheMoneyWallet) {
    auto* money = Platform::Engine::Assets().Load<Tessel::Modules::WalletSystem::Wallet>("Money");
    ASSERT_NE(money, nullptr);
    Enemy& enemy = Place("Enemy", {0, 0, 0});
    // A second living enemy, so that the kill does not win the level and one is left to count at
    // the end.
    Place("ShooterEnemy", {30, 0, 0});
    Step();
    StartGame();
    const int before = money->CurrentAmount();
    enemy.Kill();
    // Forty frames, two thirds of a second, for the blend shape to reach its full 100.
    Step(40);
    EXPECT_EQ(money->CurrentAmount(), before + 10);
    auto* skin = enemy.enemySkin.Get();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->SharedMaterial(), enemy.deadMaterial);
    auto* mesh = skin->GetGameObject().GetComponent<Platform::MeshFilter>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->BlendShapeWeight(0), 100.0f);
    EXPECT_FALSE(enemy.visionCone->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(registry->RemainingEnemiesCount(), 1);
}

}  // namespace
