/*
 * Tests an enemy's sight, its view by other enemies, its death, the registry that counts enemies
 * down to a win, and the dump of that state. While the game is on, an enemy that sees an idle hero
 * builds up a detect timer on game time, and a full timer loses the level. A death pays and is
 * counted once, and the last one wins the level a frame later unless it has been lost meanwhile.
 * The tests run a frame after adding enemies and before acting on them, by which time the enemies
 * are registered.
 */
#include "enemies/Enemy.h"

#include <vector>

#include "enemies/EnemyDump.h"
#include "enemies/EnemyTestSupport.h"
#include "modules/wallets/Wallet.h"
#include "platform/effects/OffScreenMarker.h"

namespace {

using Corvane::EnemySystem::Enemy;
using EnemyTest::EnemyScene;
using Tessel::Core::GameState;

class EnemyDetectionTest : public EnemyScene {};

TEST_F(EnemyDetectionTest, DetectsAfterExactlyTheDetectDurationOfSightOnceAndLosesTheLevel) {
    Enemy& enemy = AddEnemy("Guard", {0, 0, 0});
    enemy.detectDuration = 0.25f;  // 15 frames of 1/60 s
    PlaceHero({0, 0, 3});
    Step();
    StartGame();
    // Fourteen frames come to 0.233 s, one frame short of the 0.25 s needed.
    Step(14);
    EXPECT_FALSE(enemy.HasDetectedPlayer());
    EXPECT_NEAR(enemy.DetectTimer(), 14.0f / 60.0f, 1e-4f);
    EXPECT_TRUE(enemy.SeesPlayer());
    Step();
    EXPECT_TRUE(enemy.HasDetectedPlayer());
    EXPECT_EQ(game->CurrentState(), GameState::Lose);
    EXPECT_EQ(log.Count("Detect Player!"), 1);
    Step(60);
    EXPECT_EQ(log.Count("Detect Player!"), 1) << "an enemy never detects twice";
    // Detection zeroes the timer, and a further second in front of the hero does not start it
    // again.
    EXPECT_EQ(enemy.DetectTimer(), 0.0f);
}

TEST_F(EnemyDetectionTest, LeavingTheIdleStateOrPlayingNotYetRestartsTheTimer) {
    Enemy& enemy = AddEnemy("Guard", {0, 0, 0});
    PlaceHero({0, 0, 3});
    Step(90);  // seen from the spawn before the first touch: nothing is spent
    EXPECT_EQ(enemy.DetectTimer(), 0.0f);
    EXPECT_FALSE(enemy.HasDetectedPlayer());

    StartGame();
    Step(54);  // 0.9 s
    EXPECT_GT(enemy.DetectTimer(), 0.85f);
    player->idle = false;  // a leap, for one frame
    Step();
    EXPECT_EQ(enemy.DetectTimer(), 0.0f);
    player->idle = true;
    // The 0.9 s from before the leap must be gone, or these 54 frames would bring the timer to 1.8
    // s.
    Step(54);
    EXPECT_FALSE(enemy.HasDetectedPlayer());
    EXPECT_EQ(game->CurrentState(), GameState::InGame);
    // Slow motion changes nothing: the timer runs on game time.
    player->timeScale = 0.1f;
    // 54 + 7 = 61 frames, or 1.02 s of sight. On time slowed to a tenth, the seven frames would
    // add only 0.012 s.
    Step(7);
    EXPECT_TRUE(enemy.HasDetectedPlayer());
}

TEST_F(EnemyDetectionTest, TwoEnemiesTimeTheirOwnSightAndTheFirstToFillLoses) {
    Enemy& early = AddEnemy("Early", {0, 0, 0});
    Enemy& late = AddEnemy("Late", {3, 0, 6}, {-1, 0, -1});
    PlaceHero({0, 0, 3});
    // Late is held back for 30 frames, so when Early has had 60 frames of sight, a full second,
    // Late has had 30.
    late.GetGameObject().SetActive(false);
    Step();
    StartGame();
    Step(30);
    late.GetGameObject().SetActive(true);
    Step(30);
    EXPECT_TRUE(early.HasDetectedPlayer());
    EXPECT_FALSE(late.HasDetectedPlayer());
    EXPECT_EQ(log.Count("Detect Player!"), 1);
}

class EnemyWatchTest : public EnemyScene {};

TEST_F(EnemyWatchTest, AWatchedEnemyTurnsRedAndBackToGreenWhenItsWatcherDies) {
    Enemy& watched = AddEnemy("Watched", {0, 0, 0}, {1, 0, 0});
    Enemy& watcher = AddEnemy("Watcher", {0, 0, 3}, {0, 0, 1});  // looking away at first
    Step();
    EXPECT_FALSE(watched.CanAnyEnemySeeMe());
    EXPECT_EQ(watched.outline->color, watched.greenColor);

    // Turns the watcher from +Z to -Z, toward the watched enemy 3 units away.
    watcher.GetTransform().SetRotation(Platform::Math::LookRotation({0, 0, -1}));
    // StartGame is not called in this test: enemies watch one another before play begins.
    Step();
    EXPECT_TRUE(watched.CanAnyEnemySeeMe());
    EXPECT_EQ(watched.outline->color, watched.redColor);

    watcher.Kill();
    Step();
    EXPECT_FALSE(watched.CanAnyEnemySeeMe());
    EXPECT_EQ(watched.outline->color, watched.greenColor);
}

TEST_F(EnemyWatchTest, SeenFromTheFirstFrameKeepsTheSceneColourAndStrangersAreSkipped) {
    Enemy& a = AddEnemy("A", {0, 0, 0}, {0, 0, 1});
    AddEnemy("B", {0, 0, 3}, {0, 0, -1});
    // A collider on the enemy layer with no enemy above it is passed by.
    auto stray = Platform::GameObject::Create("Stray");
    stray->SetLayer(EnemyTest::kEnemyLayer);
    stray->AddComponent<Platform::SphereCollider>();
    stray->GetTransform().SetPosition({0, 0, 1});
    Scene().AddRoot(std::move(stray));
    Step(3);
    EXPECT_TRUE(a.CanAnyEnemySeeMe());
    // A is seen from its first frame on, so its outline keeps the grey it came with and does not
    // turn red. The stray, which lies between A and B, does not get in the way of that.
    EXPECT_EQ(a.outline->color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
}

class EnemyDeathTest : public EnemyScene {
protected:
    // The reference is taken before the move; from then on the asset library owns the wallet.
    Tessel::Modules::WalletSystem::Wallet& MakeWallet() {
        auto w = std::make_unique<Tessel::Modules::WalletSystem::Wallet>();
        w->SetName("Coins");
        auto& ref = *w;
        EXPECT_TRUE(Platform::Engine::Assets().Add(std::move(w)));
        return ref;
    }
};

TEST_F(EnemyDeathTest, EveryKillEntryRunsTheSequenceOnceAndPaysOnce) {
    auto& wallet = MakeWallet();
    struct Case {
        const char* what;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing.
        void (*kill)(Enemy&);
    };
    const Case cases[] = {
        {"strike", [](Enemy& e) { e.Kill(); }},
        {"blast", [](Enemy& e) { e.DieExplosion(nullptr); }},
        {"falling object", [](Enemy& e) { e.DieFallObject(nullptr); }},
        {"grab",
         [](Enemy& e) {
             // A grab takes two calls, and the enemy counts as dead from the second.
             e.PrepareToDie();
             e.KillGrab();
         }},
    };
    int i = 0;
    for (const Case& c : cases) {
        Enemy& e = AddEnemy(std::string("E") + std::to_string(i), {10.0f * i, 0, 0});
        e.wallet = &wallet;
        auto marker = Platform::GameObject::Create("Marker");
        marker->AddComponent<Platform::OffScreenMarker>();
        e.GetGameObject().AddChild(std::move(marker));
        ++i;
    }
    // One more, alive, so the level is not won halfway.
    AddEnemy("Survivor", {100, 0, 0});
    Step();
    StartGame();
    int dies = 0;
    std::vector<std::string> actions;
    i = 0;
    for (const Case& c : cases) {
        // Found by name, E0 to E3, in the order of the cases.
        Enemy& e = *Scene().Find("E" + std::to_string(i))->GetComponent<Enemy>();
        e.OnDie.Add([&] { ++dies; });
        e.OnEnemyAction.Add([&](const std::string& a) { actions.push_back(a); });
        const int before = wallet.CurrentAmount();
        c.kill(e);
        // The same entry again, then two others: they must find the enemy dead and do nothing, so
        // the wallet gains 10 and not 40.
        c.kill(e);
        e.DieExplosion(nullptr);
        e.DieFallObject(nullptr);
        Step();
        EXPECT_EQ(wallet.CurrentAmount(), before + 10) << c.what;
        EXPECT_FALSE(e.IsAlive()) << c.what;
        EXPECT_TRUE(e.HasDied()) << c.what;
        EXPECT_FALSE(e.col->Enabled()) << c.what;
        EXPECT_FALSE(e.outline->IsOn()) << c.what;
        EXPECT_FALSE(e.GetEnemyVision()->cone->GetGameObject().ActiveSelf()) << c.what;
        EXPECT_FALSE(
            e.GetGameObject().GetComponentInChildren<Platform::OffScreenMarker>(true)->Enabled())
            << c.what;
        ++i;
    }
    // One death and one "OnDie" action for each of the four enemies, however many times it was
    // hit.
    EXPECT_EQ(dies, 4);
    EXPECT_EQ(actions, (std::vector<std::string>(4, "OnDie")));
    EXPECT_EQ(registry->DeadEnemies().size(), 4u);
    EXPECT_EQ(registry->RemainingEnemiesCount(), 1);
    EXPECT_EQ(game->CurrentState(), GameState::InGame);
}

TEST_F(EnemyDeathTest, AStrikeTurnsTheEnemyToFaceTheHero) {
    Enemy& e = AddEnemy("Guard", {0, 0, 0}, {0, 0, 1});
    AddEnemy("Other", {50, 0, 0});
    PlaceHero({4, 3, 0});
    Step();
    e.Kill();
    // The hero stands at (4, 3, 0). His height is left out, so the enemy faces (1, 0, 0); with it
    // the direction would be (0.8, 0.6, 0). No frame has run, so the turn happens within Kill.
    const glm::vec3 f = e.GetTransform().Forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-4f);
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
    EXPECT_NEAR(f.z, 0.0f, 1e-4f);
}

class EnemyRegistryTest : public EnemyScene {};

TEST_F(EnemyRegistryTest, CountsDownAndWinsOneFrameAfterTheLastDeath) {
    EXPECT_EQ(registry->RemainingEnemiesCount(), 0);
    Enemy& a = AddEnemy("A", {0, 0, 0});
    Enemy& b = AddEnemy("B", {10, 0, 0});
    Enemy& c = AddEnemy("C", {20, 0, 0});
    PlaceHero({0, 0, -20});
    Step();
    registry->RegisterEnemy(a);
    EXPECT_EQ(registry->AllEnemies().size(), 3u) << "registering twice lists once";
    EXPECT_EQ(a.PlayerController(), player);
    StartGame();
    std::vector<int> counts;
    std::vector<Enemy*> dead;
    registry->OnRemainingEnemyChanged.Add([&](int n) { counts.push_back(n); });
    registry->OnEnemyDie.Add([&](Enemy* e) { dead.push_back(e); });
    a.Kill();
    // Reports a death that is already counted; the counts below still go 2, 1, 0 and the dead list
    // holds this enemy once.
    registry->OnEnemyKilled(a);
    b.Kill();
    Step();
    GameState atLastDeath = GameState::None;
    // Runs inside the kill of the last enemy and records the game state at that moment.
    c.OnEnemyAction.Add([&](const std::string&) { atLastDeath = game->CurrentState(); });
    c.Kill();
    EXPECT_EQ(counts, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(dead, (std::vector<Enemy*>{&a, &b, &c}));
    EXPECT_EQ(registry->AllActiveEnemies().size(), 0u);
    EXPECT_EQ(atLastDeath, GameState::InGame);
    EXPECT_EQ(game->CurrentState(), GameState::InGame) << "the win waits one frame";
    Step();
    EXPECT_EQ(game->CurrentState(), GameState::Win);
}

TEST_F(EnemyRegistryTest, ALethalHitInTheFrameOfTheLastDeathRefusesTheWin) {
    Enemy& a = AddEnemy("A", {0, 0, 0});
    PlaceHero({0, 0, -20});
    Step();
    StartGame();
    a.Kill();
    // Comes in the same frame as the last kill. The win due a frame later finds the level lost and
    // must leave it so.
    game->Lose();
    Step(2);
    EXPECT_EQ(game->CurrentState(), GameState::Lose);
}

TEST_F(EnemyRegistryTest, AGrabbedLastEnemyWinsTheLevel) {
    Enemy& a = AddEnemy("A", {0, 0, 0});
    auto body = Platform::GameObject::Create("Body");
    auto& bodyCollider = body->AddComponent<Platform::SphereCollider>();
    a.body.Reset(&a.GetGameObject().AddChild(std::move(body)));
    PlaceHero({0, 0, -20});
    Step();
    StartGame();
    // PrepareToDie alone takes nobody off the count, so three frames pass without a win until
    // KillGrab makes it a death.
    a.PrepareToDie();
    Step(3);
    EXPECT_EQ(registry->RemainingEnemiesCount(), 1) << "a grab in progress is no death yet";
    a.KillGrab();
    // The collider on the body goes at once, with no frame run in between.
    EXPECT_FALSE(bodyCollider.Enabled());
    Step();
    EXPECT_EQ(game->CurrentState(), GameState::Win);
}

}  // namespace

namespace {

class EnemyDumpTest : public EnemyTest::EnemyScene {};

TEST_F(EnemyDumpTest, ListsEveryEnemyWithItsTimersAndTheCountLeft) {
    Corvane::EnemySystem::Enemy& guard = AddEnemy("Guard", {0, 0, 0});
    AddEnemy("Other", {20, 0, 0});
    PlaceHero({0, 0, 3});
    Step();
    StartGame();
    // Six frames of sight make a detect timer of 0.1 s.
    Step(6);
    const nlohmann::json d = Corvane::EnemySystem::EnemiesDump();
    EXPECT_EQ(d["left"], 2);
    ASSERT_EQ(d["list"].size(), 2u);
    // Guard was added first and comes first in the list.
    const nlohmann::json& g = d["list"][0];
    EXPECT_EQ(g["path"], "Guard");
    EXPECT_EQ(g["alive"], true);
    EXPECT_EQ(g["seesPlayer"], true);
    EXPECT_NEAR(g["detectTimer"].get<double>(), 0.1, 1e-4);
    // The key is left out for this guard rather than written as zero.
    EXPECT_FALSE(g.contains("chargeTimer"));
    guard.Kill();
    // No frame has run: the count falls within Kill, while the dead enemy keeps its place in the
    // list.
    EXPECT_EQ(Corvane::EnemySystem::EnemiesDump()["left"], 1);
    EXPECT_EQ(Corvane::EnemySystem::EnemiesDump()["list"][0]["alive"], false);
}

}  // namespace
