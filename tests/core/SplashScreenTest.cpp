/*
 * Checks which scene the splash screen loads and what its progress bar shows on the way. The
 * fixture saves level 3 as the current one, registers empty target scenes and builds the splash,
 * with or without a framework root, when Splash is opened. Each test then steps the engine, since
 * the load is spread over frames, and reads the active scene, the slider or the text.
 */
#include <memory>

#include "CoreTestSupport.h"
#include "core/SplashScreen.h"
#include "modules/levels/LevelsManager.h"
#include "platform/store/Store.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace Tessel::Core;
using Tessel::Modules::LevelsSystem::LevelsManager;
using Behaviour = SplashScreen::SplashScreenBehaviour;

namespace {

struct SplashOptions {
    Behaviour behaviour = Behaviour::NextLevel;
    bool useOneScene = true;
    bool withRoot = true;
    bool useSlider = true;
};

class SplashScreenTest : public CoreTest::EngineTest {
protected:
    void SetUp() override {
        // A player well into the game: level 3 of 5 is current.
        Platform::Engine::Store().SaveInt(LevelsManager::CurrentLevelKey, 3);
        scenes.Add("Splash", [this](auto& roots) { Build(roots); });
        // The targets are empty because their names are enough to tell where the splash went.
        // Level 1 is there so that falling back to the first level would show up as a wrong scene.
        for (const char* name : {"Game", "Level 1", "Level 3", "Custom"}) {
            scenes.Add(name, [](auto&) {});
        }
        Platform::Engine::Scenes().SetSource(&scenes);
    }

    void Build(std::vector<std::unique_ptr<Platform::GameObject>>& roots) {
        if (options.withRoot) {
            auto root = CoreTest::MakeRoot();
            auto& levels = root->AddChild(Platform::GameObject::Create("Levels"))
                               .AddComponent<LevelsManager>();
            levels.levelsCount = 5;
            levels.useOneScene = options.useOneScene;
            roots.push_back(std::move(root));
        }
        auto splash = Platform::GameObject::Create("SplashScreen");
        auto& bar = splash->AddChild(Platform::GameObject::Create("Bar"));
        auto& slider = bar.AddComponent<Platform::Slider>();
        slider.minValue = 5.0f;  // scene data the splash puts right
        slider.maxValue = 10.0f;
        auto& text =
            bar.AddChild(Platform::GameObject::Create("Text")).AddComponent<Platform::Text>();
        auto& s = splash->AddComponent<SplashScreen>();
        s.behaviour = options.behaviour;
        s.customSceneName = "Custom";
        s.useSlider = options.useSlider;
        s.slider = &slider;
        s.sliderText = &text;
        // Borrowed pointers into the Splash scene: they hold while that scene is loaded, so tests
        // must read them before the switch.
        this->slider = &slider;
        this->text = &text;
        roots.push_back(std::move(splash));
    }

    void Open(SplashOptions o = {}) {
        options = o;
        ASSERT_TRUE(Platform::Engine::Scenes().LoadScene("Splash"));
    }
    std::string Active() { return Platform::Engine::Scenes().ActiveScene().Name(); }

    SplashOptions options;
    CoreTest::CodeScenes scenes;
    Platform::Slider* slider = nullptr;
    Platform::Text* text = nullptr;
};

TEST_F(SplashScreenTest, ProgressReadsZeroThenFullAtNinetyPercent) {
    Open();
    Step();  // Start: the load is queued
    EXPECT_EQ(slider->MinValue(), 0.0f);
    EXPECT_EQ(slider->MaxValue(), 1.0f);
    EXPECT_EQ(text->text, "0 / 100");
    EXPECT_EQ(slider->Value(), 0.0f);
    Step();  // the engine has built the scene and reports 0.9
    // The bar treats 0.9 as complete: 0.9 / 0.9 gives 1 on the slider and 100 in the text, one
    // step before Game becomes active.
    EXPECT_EQ(text->text, "100 / 100");
    EXPECT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(Active(), "Splash");
    Step();
    EXPECT_EQ(Active(), "Game");
}

struct ChoiceCase {
    const char* name;
    Behaviour behaviour;
    bool useOneScene;
    const char* scene;
};

class SplashChoiceTest : public SplashScreenTest,
                         public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(SplashChoiceTest, LoadsTheChosenScene) {
    const ChoiceCase& c = GetParam();
    Open({.behaviour = c.behaviour, .useOneScene = c.useOneScene});
    // Three steps are the whole path: queue the load, build the scene, switch to it.
    Step(3);
    EXPECT_EQ(Active(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(
    Behaviours, SplashChoiceTest,
    ::testing::Values(ChoiceCase{"OneSceneIgnoresTheLevel", Behaviour::NextLevel, true, "Game"},
                      ChoiceCase{"LevelScenes", Behaviour::NextLevel, false, "Level 3"},
                      ChoiceCase{"Custom", Behaviour::CustomScene, true, "Custom"}),
    [](const auto& info) { return std::string(info.param.name); });

// The root carries the LevelsManager, so without one the splash logs an error and starts no load,
// even after three steps. Splash therefore stays active, which keeps the slider pointer valid for
// the last check.
TEST_F(SplashScreenTest, WithoutARootItSaysSoAndLoadsNothing) {
    Open({.withRoot = false, .useSlider = false});
    Step(3);
    EXPECT_TRUE(
        log.Contains("No TesselManager in the scene, please insure you have an instance of "
                     "tessel in the splashScreen",
                     Platform::LogLevel::Error));
    EXPECT_EQ(Active(), "Splash");
    EXPECT_FALSE(Platform::Engine::Scenes().Loading());
    EXPECT_FALSE(slider->GetGameObject().ActiveSelf());  // hidden without useSlider
}

}  // namespace
