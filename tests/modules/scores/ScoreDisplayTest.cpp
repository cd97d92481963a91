/*
 * Checks that a score display writes the right number into its label as the score changes. Each
 * test gets a score whose stored best is 5, and Make puts a label and a display bound to that
 * score on one object, then adds it to the active scene. From there the tests change the score and
 * read the label, with no frame step needed for the text.
 */
#include "modules/scores/ScoreDisplay.h"

#include "modules/ModulesTestSupport.h"

using namespace Tessel::Modules::ScoreSystem;

namespace {

class ScoreDisplayTest : public ModulesTest::EngineTest {
protected:
    void SetUp() override {
        score = &ModulesTest::AddAsset<ScoreData>("Score");
        // The ID and the stored value come before Setup, which loads the best from the key made of
        // BestScoreKey and the ID.
        score->scoreID = "Score";
        score->scoreName = "Kills";
        Platform::Engine::Store().SaveInt("BestScoreKeyScore", 5);
        score->Setup();
    }
    Platform::Text& Make(ScoreType type) {
        auto obj = Platform::GameObject::Create("ScoreDisplay");
        auto& label = obj->AddComponent<Platform::Text>();
        auto& d = obj->AddComponent<ScoreDisplay>();
        // Set before the object joins the scene, because the display fills its label and starts
        // listening on waking.
        d.scoreData = score;
        d.scoreType = type;
        display = &d;
        Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(obj));
        return label;
    }
    ScoreData* score = nullptr;
    ScoreDisplay* display = nullptr;
};

TEST_F(ScoreDisplayTest, ABestScoreDisplayMovesOnlyWhenTheBestIsBeaten) {
    Platform::Text& best = Make(ScoreType::BestScore);
    Platform::Text& current = Make(ScoreType::CurrentScore);
    EXPECT_EQ(best.text, "5");
    EXPECT_EQ(current.text, "0");
    score->Add(3);
    EXPECT_EQ(best.text, "5");
    EXPECT_EQ(current.text, "3");
    // 3 + 4 = 7 passes the stored 5, so both labels move; the earlier 3 did not.
    score->Add(4);
    EXPECT_EQ(best.text, "7");
    EXPECT_EQ(current.text, "7");
    score->ResetScore();
    EXPECT_EQ(current.text, "0");
    EXPECT_EQ(best.text, "7");
}

TEST_F(ScoreDisplayTest, ANegativeScoreIsShownWithItsSign) {
    score->allowBelow0 = true;
    Platform::Text& current = Make(ScoreType::CurrentScore);
    score->Remove(4);
    EXPECT_EQ(current.text, "-4");
}

TEST_F(ScoreDisplayTest, StartGivesTheImageTheScoresIcon) {
    score->scoreSprite = "skull";
    Make(ScoreType::CurrentScore);
    auto& image = display->GetGameObject().AddComponent<Platform::Image>();
    display->scoreImage = &image;
    EXPECT_EQ(image.sprite, "");
    // The image was attached after waking but before the first frame, in time for Start to fill
    // it.
    Step();
    EXPECT_EQ(image.sprite, "skull");
}

TEST_F(ScoreDisplayTest, DisablingStopsUpdatesAndTheNameDescribesTheDisplay) {
    Platform::Text& best = Make(ScoreType::BestScore);
    EXPECT_EQ(display->GetDisplayName(), "ScoreDisplay => Kills - BestScore");
    display->SetEnabled(false);
    score->Add(50);
    EXPECT_EQ(best.text, "5");
}

}  // namespace
