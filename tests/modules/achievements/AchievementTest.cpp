/*
 * Checks how a jump achievement counts towards its goal, completes, and is loaded from and saved
 * to the engine's store. The fixture's Setup makes the asset, subscribes to its event and the
 * manager's, and then calls the manager's own Setup, which reads the stored values. A test that
 * needs a damaged or older save must therefore write it to the store first.
 */
#include "modules/achievements/Achievement.h"

#include <limits>

#include "modules/ModulesTestSupport.h"
#include "modules/achievements/AchievementManager.h"

using namespace Tessel::Modules::AchievementSystem;

namespace {

class AchievementTest : public ModulesTest::EngineTest {
protected:
    // A manager with one jump achievement "Jumper" (20 jumps), set up.
    JumpAchievement& Setup(int jumpCount = 20) {
        // Setup can run more than once in a test, so the number keeps asset names unique in the
        // registry. The achievementName stays "Jumper", and the stored key with it.
        auto& a = ModulesTest::AddAsset<JumpAchievement>("Jumper" + std::to_string(++_count));
        a.achievementName = "Jumper";
        a.description = "Jump a lot";
        a.jumpCount = jumpCount;
        a.OnAchieved.Add([this] { ++achieved; });
        manager = &ModulesTest::AddLive<AchievementManager>();
        manager->allAchievements = {&a};
        manager->OnAnyAchievementCompleted.Add([this](Achievement* x) { completed.push_back(x); });
        manager->Setup(nullptr);
        return a;
    }
    AchievementManager* manager = nullptr;
    std::vector<Achievement*> completed;
    int achieved = 0;
    int _count = 0;
};

TEST_F(AchievementTest, TheTwentiethJumpCompletesAndTheTwentyFirstDoesNothing) {
    JumpAchievement& a = Setup();
    EXPECT_EQ(AchievementManager::Instance(), manager);
    for (int i = 0; i < 19; ++i)
        a.AddJump();
    EXPECT_FALSE(a.IsAchieved());
    EXPECT_TRUE(completed.empty());
    a.AddJump();
    EXPECT_TRUE(a.IsAchieved());
    EXPECT_EQ(completed, std::vector<Achievement*>{&a});
    EXPECT_EQ(achieved, 1);
    EXPECT_TRUE(log.Contains("Complete Jumper", Platform::LogLevel::Info));
    a.AddJump();
    EXPECT_EQ(a.JumpedCount(), 20);
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(AchievementTest, AStoredCountOfSevenNeedsThirteenMoreJumps) {
    Platform::Engine::Store().SaveInt("JumpCount", 7);
    JumpAchievement& a = Setup();
    EXPECT_EQ(a.JumpedCount(), 7);
    // 7 + 12 = 19, one short of the goal.
    for (int i = 0; i < 12; ++i)
        a.AddJump();
    EXPECT_FALSE(a.IsAchieved());
    a.AddJump();
    EXPECT_TRUE(a.IsAchieved());
}

// A stored -5 is taken as 0 and needs all 20 jumps; the largest int needs one, since completion
// happens on a jump and not on loading.
struct StoredCountCase {
    int stored;
    int jumpsToComplete;
};

// A damaged save: a count below 0 counts from 0, and one at the top of the range completes
// on the next jump instead of wrapping below the goal.
TEST_F(AchievementTest, AStoredCountOutOfRangeIsClampedAndCountingSaturates) {
    for (auto c : {StoredCountCase{-5, 20}, StoredCountCase{std::numeric_limits<int>::max(), 1}}) {
        Platform::Engine::Store().SaveInt("JumpCount", c.stored);
        JumpAchievement& a = Setup();
        int jumps = 0;
        // The bound of 30 is above the 20 jumps needed at most, so a goal that is never reached
        // fails the test instead of hanging it.
        while (!a.IsAchieved() && jumps < 30) {
            a.AddJump();
            ++jumps;
        }
        EXPECT_EQ(jumps, c.jumpsToComplete) << "stored " << c.stored;
        EXPECT_GE(a.JumpedCount(), 20) << "stored " << c.stored;
    }
}

TEST_F(AchievementTest, AnAchievedJumpAchievementIgnoresTheStoredCountAndJumps) {
    Platform::Engine::Store().SaveBool("AchievementsKeyJumper", true);
    Platform::Engine::Store().SaveInt("JumpCount", 5);
    JumpAchievement& a = Setup();
    EXPECT_TRUE(a.IsAchieved());
    EXPECT_EQ(a.JumpedCount(), 0);
    a.AddJump();
    EXPECT_EQ(a.JumpedCount(), 0);
    EXPECT_FALSE(a.HasChanged());
    manager->Save();
    EXPECT_EQ(Platform::Engine::Store().LoadInt("JumpCount", 0), 5) << "nothing to write";
}

TEST_F(AchievementTest, OnceAJumpIsCountedEverySaveOfTheRunWritesAgain) {
    JumpAchievement& a = Setup();
    manager->Save();
    EXPECT_FALSE(Platform::Engine::Store().HasKey("JumpCount"));
    a.AddJump();
    manager->Save();
    EXPECT_EQ(Platform::Engine::Store().LoadInt("JumpCount", 0), 1);
    // The fallback is true, so reading false proves that Save wrote the flag.
    EXPECT_FALSE(Platform::Engine::Store().LoadBool("AchievementsKeyJumper", true));
    // Replaces the stored 1 without the achievement knowing; the next Save puts 1 back although no
    // jump was added.
    Platform::Engine::Store().SaveInt("JumpCount", 0);
    manager->Save();
    EXPECT_EQ(Platform::Engine::Store().LoadInt("JumpCount", 0), 1) << "the flag is never cleared";
}

TEST_F(AchievementTest, CompletingAgainRepeatsTheAnnouncements) {
    JumpAchievement& a = Setup(1);
    // Complete bypasses the count and does not stop at a goal already achieved, unlike AddJump.
    a.Complete();
    a.Complete();
    EXPECT_EQ(completed.size(), 2u);
    EXPECT_EQ(achieved, 2);
}

}  // namespace
