#pragma once
// SplashScreen: the first scene's component that, once the framework root has set
// everything up, loads the first playable scene while a progress bar fills.

#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Slider;
class Text;
}  // namespace Platform

namespace Tessel::Core {

class SplashScreen : public Platform::Component {
public:
    enum class SplashScreenBehaviour : std::int32_t { CustomScene = 0, NextLevel = 1 };

    SplashScreenBehaviour behaviour = SplashScreenBehaviour::NextLevel;
    std::string customSceneName = "Game";
    bool useSlider = true;
    Platform::Ref<Platform::Slider> slider;
    Platform::Ref<Platform::Text> sliderText;

    void Start() override;

    static void Describe(Platform::TypeBuilder<SplashScreen>& t);

private:
    // Empty when the scene cannot be chosen (the reason is logged).
    std::string SceneToLoad() const;
    Platform::Routine LoadRoutine(std::string sceneName);
};

}  // namespace Tessel::Core

PLATFORM_ENUM_NAMES(Tessel::Core::SplashScreen::SplashScreenBehaviour, "CustomScene", "NextLevel");
