/*
 * Chooses one scene name at start and loads that scene asynchronously, while a routine copies the
 * progress into an optional bar and label. The framework root must exist before Start runs;
 * without it nothing is loaded. An empty name from SceneToLoad also ends the work there.
 */
#include "core/SplashScreen.h"

#include <algorithm>
#include <cmath>

#include "core/TesselManager.h"
#include "modules/levels/LevelsManager.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Tessel::Core {

using Modules::LevelsSystem::LevelsManager;

void SplashScreen::Describe(Platform::TypeBuilder<SplashScreen>& t) {
    t.Field("behaviour", &SplashScreen::behaviour)
        .Field("customSceneName", &SplashScreen::customSceneName)
        .Field("useSlider", &SplashScreen::useSlider)
        .Field("slider", &SplashScreen::slider)
        .Field("sliderText", &SplashScreen::sliderText);
}

void SplashScreen::Start() {
    if (Platform::Slider* bar = slider.Get()) {
        // The range matches the 0 to 1 fraction that LoadRoutine writes.
        bar->SetMinValue(0.0f);
        bar->SetMaxValue(1.0f);
        bar->GetGameObject().SetActive(useSlider);
    }
    if (!TesselManager::Instance()) {
        Platform::Log::Error(
            "No TesselManager in the scene, please insure you have an instance of tessel in the "
            "splashScreen");
        return;
    }
    std::string scene = SceneToLoad();
    if (scene.empty())
        return;
    StartRoutine(LoadRoutine(std::move(scene)));
}

// A custom scene needs no LevelsManager. Otherwise a one-scene game gets its main scene, and any
// other game gets the current level's name, which must therefore also be the name of a scene.
std::string SplashScreen::SceneToLoad() const {
    if (behaviour == SplashScreenBehaviour::CustomScene)
        return customSceneName;
    LevelsManager* levels = LevelsManager::Instance();
    if (!levels) {
        Platform::Log::Error("SplashScreen: no LevelsManager, the next level is not known");
        return {};
    }
    if (levels->UseOneScene())
        return levels->MainSceneName();
    auto* level = levels->GetCurrentLevel();
    if (!level) {
        Platform::Log::Error("SplashScreen: the LevelsManager has no current level to load");
        return {};
    }
    return level->LevelName();
}

// The name is taken by value because the routine outlives Start, whose local string is gone after
// the first wait.
Platform::Routine SplashScreen::LoadRoutine(std::string sceneName) {
    // Straight to the engine, not through the scene loader: the splash is its own
    // cover, so no overlay is wanted.
    auto op = Platform::Engine::Scenes().LoadSceneAsync(sceneName);
    while (!op->IsDone()) {
        // The engine stops at 0.9 until it switches scenes, so 0.9 reads as full.
        const float p = std::clamp(op->Progress() / 0.9f, 0.0f, 1.0f);
        if (Platform::Slider* bar = slider.Get())
            bar->SetValue(p);
        if (Platform::Text* label = sliderText.Get()) {
            // A reported progress of 0.45 gives p = 0.5 and the text "50 / 100".
            label->text = fmt::format("{} / 100", static_cast<int>(std::lround(p * 100.0f)));
        }
        // Without this wait the loop would hold the thread and no frame could show the progress.
        co_await Platform::NextFrame();
    }
}

}  // namespace Tessel::Core
