/*
 * Loads the shipped content through the real ContentLibrary and checks what the framework expects
 * of it: the settings asset, the first two scenes and the game manager's start state. SetUp fills
 * the engine's assets first and then makes the library the scene source, which is what lets a test
 * load a scene by name. A failed load stops the test before its body and prints the collected
 * errors.
 */
#include <vector>

#include "CoreTestSupport.h"
#include "core/GameManager.h"
#include "core/TesselSettings.h"
#include "platform/data/ContentLibrary.h"

using namespace Tessel::Core;

namespace {

// The framework's own content files, read through the real loader.
class CoreContentTest : public CoreTest::EngineTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(library.Load(Platform::Engine::Assets(), errors)) << Describe();
        Platform::Engine::Scenes().SetSource(&library);
    }
    std::string Describe() const {
        std::string s;
        for (auto& e : errors)
            s += e.ToString() + "\n";
        return s;
    }

    Platform::ContentLibrary library{CORVANE_CONTENT_DIR};
    std::vector<Platform::ContentError> errors;
};

TEST_F(CoreContentTest, SettingsAssetPointsAtOurPrivacyPage) {
    auto* settings = Platform::Engine::Assets().Load<TesselSettings>("Settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GameName(), "Corvane");
    EXPECT_TRUE(Platform::IsWebAddress(settings->PrivacyPolicy()));
    // rfind from position 0 can only match at the very start, so this is a prefix test.
    EXPECT_EQ(settings->PrivacyPolicy().rfind("https://", 0), 0u);
}

TEST_F(CoreContentTest, ManifestStartsWithSplashThenGame) {
    // Fatal, because the lines below ask for indexes 0 and 1.
    ASSERT_GE(library.SceneCount(), 2);
    EXPECT_EQ(library.NameAt(0), "Splash");
    EXPECT_EQ(library.NameAt(1), "Game");
}

TEST_F(CoreContentTest, GameSceneHoldsOneGameManager) {
    ASSERT_TRUE(Platform::Engine::Scenes().LoadScene("Game"));
    auto* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->GetGameObject().Name(), "GameManager");
    EXPECT_EQ(gm->CurrentState(), GameState::PreGame);
}

}  // namespace
