/*
 * Exercises the score rules: how the current score and the best move, what each change reports,
 * and when the best reaches the store. MakeScore stores a best, sets the score up from it and then
 * records its two events, so tests can compare whole records. A record holds the new score, the
 * best as it was before the change, the amount and the kind of operation. The last two tests put
 * scores under a manager and check how it resets, saves and looks them up.
 */
#include "modules/scores/ScoreData.h"

#include <limits>
#include <vector>

#include "modules/ModulesTestSupport.h"
#include "modules/scores/ScoreManager.h"

using namespace Tessel::Modules::ScoreSystem;
using Tessel::Modules::Shared::ModifyOperation;
using Record = ScoreData::ScoreModifyData;

namespace {

class ScoreTest : public ModulesTest::EngineTest {
protected:
    // A score with best `storedBest` on disk, set up and recording its events.
    ScoreData& MakeScore(int storedBest, const std::string& id = "Score") {
        // The counter keeps asset names distinct when one test makes several scores with the same
        // ID.
        ScoreData& s = ModulesTest::AddAsset<ScoreData>(id + std::to_string(++_count));
        s.scoreID = id;
        Platform::Engine::Store().SaveInt("BestScoreKey" + id, storedBest);
        s.Setup();
        // Subscribed after Setup, so the lists hold just what the test itself causes.
        s.OnScoreModified.Add([this](Record r) { records.push_back(r); });
        s.OnBestScoreChanged.Add([this](int v) { bests.push_back(v); });
        return s;
    }
    std::vector<Record> records;
    std::vector<int> bests;
    int _count = 0;
};

TEST_F(ScoreTest, AddReportsTheOldBestThenRaisesIt) {
    ScoreData& s = MakeScore(5);
    EXPECT_EQ(s.CurrentScore(), 0);
    EXPECT_EQ(s.BestScore(), 5);
    EXPECT_FALSE(s.HasChanged());

    s.Add(7);
    EXPECT_EQ(records.back(), (Record{7, 5, 7, ModifyOperation::Add}));
    EXPECT_EQ(s.BestScore(), 7);
    EXPECT_TRUE(s.HasBestScore());

    s.Add(2);
    // The best in the record lags by one step: 7 + 2 = 9 is reported against the old best of 7,
    // and only then is the best raised to 9.
    EXPECT_EQ(records.back(), (Record{9, 7, 2, ModifyOperation::Add}));
    EXPECT_EQ(s.BestScore(), 9);

    // Adding nothing still sends a record, but 9 does not beat 9, so the new-best flag drops and
    // no best event follows.
    s.Add(0);
    EXPECT_EQ(records.back(), (Record{9, 9, 0, ModifyOperation::Add}));
    EXPECT_FALSE(s.HasBestScore());
    EXPECT_EQ(bests, (std::vector<int>{7, 9}));
}

TEST_F(ScoreTest, ScoresStopAtTheEndsOfTheRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    ScoreData& s = MakeScore(0);
    s.Add(kMax);
    s.Add(kMax);
    EXPECT_EQ(s.CurrentScore(), kMax);
    EXPECT_EQ(s.BestScore(), kMax);
    // Removing -1 amounts to adding 1, so the upper limit has to hold on this path too.
    s.Remove(-1);
    EXPECT_EQ(s.CurrentScore(), kMax);

    ScoreData& debt = MakeScore(0, "Debt");
    debt.allowBelow0 = true;
    // One removal gives -max, which still fits; the second would pass the lowest int and stops
    // there. The best is not dragged below 0.
    debt.Remove(kMax);
    debt.Remove(kMax);
    EXPECT_EQ(debt.CurrentScore(), std::numeric_limits<int>::min());
    EXPECT_EQ(debt.BestScore(), 0);
}

struct BelowZeroCase {
    bool allowBelow0;
    int expectedAfterRemove;
    int expectedAfterSet;
};

TEST_F(ScoreTest, CurrentScoreStopsAtZeroUnlessAllowed) {
    // From 5, removing 20 gives -15, which is kept or raised to 0. The record still carries the
    // full 20 asked for, not the 5 actually taken.
    for (auto c : {BelowZeroCase{false, 0, 0}, BelowZeroCase{true, -15, -4}}) {
        records.clear();
        ScoreData& s = MakeScore(100);
        s.allowBelow0 = c.allowBelow0;
        s.Add(5);
        s.Remove(20);
        EXPECT_EQ(records.back(), (Record{c.expectedAfterRemove, 100, 20, ModifyOperation::Remove}))
            << "allowBelow0 " << c.allowBelow0;
        // Setting a score directly is reported as a Reset with amount 0.
        s.SetScore(-4);
        EXPECT_EQ(records.back(), (Record{c.expectedAfterSet, 100, 0, ModifyOperation::Reset}));
    }
}

TEST_F(ScoreTest, ResetScoreKeepsTheBestAndResetBestScoreSendsNoRecord) {
    ScoreData& s = MakeScore(0);
    // Changed after Setup, so the current score is still 0 here and the next Add brings it to 10;
    // the 2 first shows on reset.
    s.startAmount = 2;
    s.Add(10);
    ASSERT_TRUE(s.HasBestScore());
    s.ResetScore();
    EXPECT_EQ(s.CurrentScore(), 2);
    EXPECT_EQ(s.BestScore(), 10);
    EXPECT_TRUE(s.HasBestScore());
    EXPECT_EQ(records.back(), (Record{2, 10, 0, ModifyOperation::Reset}));

    const auto recordsBefore = records.size();
    // The best drops to 2, which announces a best change but no score change.
    s.ResetBestScore();
    EXPECT_EQ(s.BestScore(), 2);
    EXPECT_FALSE(s.HasBestScore());
    EXPECT_EQ(records.size(), recordsBefore);
    EXPECT_EQ(bests.back(), 2);
}

TEST_F(ScoreTest, EveryOperationMarksTheBestForWritingEvenWhenOnlyTheCurrentMoved) {
    ScoreData& s = MakeScore(50);
    // 1 is far below the best of 50, yet the score is marked as changed.
    s.Add(1);
    EXPECT_TRUE(s.HasChanged());
    s.Save(false);
    EXPECT_FALSE(s.HasChanged());
    EXPECT_EQ(Platform::Engine::Store().LoadInt("BestScoreKeyScore", 0), 50);
}

TEST_F(ScoreTest, ManagerResetsAListedMainScoreTwiceButWritesItOnce) {
    ScoreData& main = MakeScore(3, "Main");
    ScoreData& other = MakeScore(0, "Other");
    auto& manager = ModulesTest::AddLive<ScoreManager>();
    manager.mainScore = &main;
    manager.scores = {&main, &other};
    manager.Setup(nullptr);
    main.Add(4);
    // The shared records list mixes both scores, so a second listener on the main score tells its
    // resets apart.
    std::vector<Record> mainRecords;
    main.OnScoreModified.Add([&](Record r) { mainRecords.push_back(r); });
    records.clear();

    manager.ResetAllScores();
    // The main score is reset once as the main one and once as a list entry.
    EXPECT_EQ(records.size(), 3u);  // main twice, other once
    EXPECT_EQ(mainRecords, (std::vector<Record>(2, Record{0, 4, 0, ModifyOperation::Reset})));

    main.Add(10);
    manager.Save();
    EXPECT_EQ(Platform::Engine::Store().LoadInt("BestScoreKeyMain", 0), 10);
    EXPECT_FALSE(main.HasChanged());

    ScoreData* found = nullptr;
    EXPECT_TRUE(manager.TryGetScoreData("Other", found));
    EXPECT_EQ(found, &other);
    // A failed lookup clears the pointer left by the successful one before it.
    EXPECT_FALSE(manager.TryGetScoreData("Missing", found));
    EXPECT_EQ(found, nullptr);
}

TEST_F(ScoreTest, AnUnlistedMainScoreIsNotLoadedAndSoNeverOverwritesTheStoredBest) {
    // Made without MakeScore, which would call Setup and so load the stored best.
    ScoreData& main = ModulesTest::AddAsset<ScoreData>("MainOnly");
    main.scoreID = "MainOnly";
    Platform::Engine::Store().SaveInt("BestScoreKeyMainOnly", 8);
    auto& manager = ModulesTest::AddLive<ScoreManager>();
    manager.mainScore = &main;
    manager.Setup(nullptr);
    EXPECT_EQ(main.BestScore(), 0) << "only listed scores are set up";
    ScoreData* found = nullptr;
    EXPECT_FALSE(manager.TryGetScoreData("MainOnly", found));

    // The test button raises the main score; its best (1) was never compared with the
    // stored 8, so writing it would lose the player's record.
    main.Add(1);
    manager.Save();
    manager.Save();
    EXPECT_EQ(Platform::Engine::Store().LoadInt("BestScoreKeyMainOnly", 0), 8);
    EXPECT_EQ(log.Count("MainOnly"), 1) << "reported once";

    // Saving the score directly, past the manager, is held back as well.
    main.Save(true);
    EXPECT_EQ(Platform::Engine::Store().LoadInt("BestScoreKeyMainOnly", 0), 8);
}

}  // namespace
