/*
 * Loads the shipped content afresh for each test and checks what the framework relies on: the
 * settings asset, the order of the first scenes and the object references inside the splash scene.
 * The last test goes furthest, booting that scene and starting a real transition to see the screen
 * covered.
 */
#include <vector>

#include "core/CoreTestSupport.h"
#include "core/GameManager.h"
#include "core/SplashScreen.h"
#include "core/TesselSettings.h"
#include "core/TesselTimeManager.h"
#include "modules/sceneloader/FadeAnimations.h"
#include "modules/sceneloader/SceneLoader.h"
#include "platform/data/ContentLibrary.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace Tessel::Core;
using namespace Tessel::Modules::SceneLoaderSystem;

namespace {

// The framework's own content files, read through the real loader.
class CoreContentTest : public CoreTest::EngineTest {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against content
    // that failed to load.
    void SetUp() override {
        ASSERT_TRUE(library.Load(Platform::Engine::Assets(), errors)) << Describe();
        Platform::Engine::Scenes().SetSource(&library);
    }
    // One error per line; empty when loading reported none.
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
    // Searching backwards from position 0 can match only at the very start, so the result is 0 for
    // a secure address and npos for a plain http one.
    EXPECT_EQ(settings->PrivacyPolicy().rfind("https://", 0), 0u);
}

TEST_F(CoreContentTest, ManifestStartsWithSplashThenGame) {
    // Fatal, because the lookups below need indices 0 and 1; further scenes may follow them.
    ASSERT_GE(library.SceneCount(), 2);
    EXPECT_EQ(library.NameAt(0), "Splash");
    EXPECT_EQ(library.NameAt(1), "Game");
}

TEST_F(CoreContentTest, SplashBootsTheFrameworkAndItsLoaderCoversWithTheCircle) {
    ASSERT_TRUE(Platform::Engine::Scenes().LoadScene("Splash"));
    auto* root = TesselManager::Instance();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->Settings(), nullptr);
    EXPECT_NE(TesselTimeManager::Instance(), nullptr);
    auto* loader = SceneLoader::Instance();
    ASSERT_NE(loader, nullptr);
    // Get() shows whether the reference written in the content found its target; this must hold
    // before the lines below read through it.
    ASSERT_NE(loader->canvasGroup.Get(), nullptr);
    EXPECT_EQ(loader->canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(loader->canvasGroup->blocksRaycasts);
    auto* fadeIn = loader->GetComponent<FadeInAnimation>();
    ASSERT_NE(fadeIn, nullptr);
    ASSERT_NE(fadeIn->circle.Get(), nullptr);

    auto* splash = Platform::Engine::Scenes().FindFirst<SplashScreen>();
    ASSERT_NE(splash, nullptr);
    EXPECT_NE(splash->slider.Get(), nullptr);
    EXPECT_NE(splash->sliderText.Get(), nullptr);

    // Goes through the loader rather than the engine's scene list, so the fade runs. `loader` and
    // `fadeIn` are read again after the steps, so both must still exist then.
    loader->LoadScene("Game");
    Step(15);
    EXPECT_EQ(loader->canvasGroup->alpha, 1.0f);
    const float scale = fadeIn->circle->GetTransform().LocalScale().x;
    // Both bounds are strict, so a circle still at 0 or already at 50 fails: after 15 frames it
    // must be somewhere in between.
    EXPECT_GT(scale, 0.0f);
    EXPECT_LT(scale, 50.0f);
}

}  // namespace
