#pragma once
// SceneLoader: the framework module that changes scenes behind a full-screen overlay.
// A transition covers the screen, starts the load, uncovers the screen and reports
// the end. It lives beneath the framework root, so it and its running transition
// outlive the scene they replace; every fade runs in real time and completes while
// the game is paused.

#include <functional>
#include <string>

#include "core/events/ModuleContracts.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class CanvasGroup;
template <typename T>
class TypeBuilder;
}  // namespace Platform

namespace Tessel::Modules::SceneLoaderSystem {

class FadeInAnimation;
class FadeOutAnimation;

class SceneLoader : public Platform::Component, public Core::ISetup {
public:
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    bool useCustomFadeAnimation = true;
    float fadeInDuration = 0.5f;
    float fadeOutDuration = 0.5f;

    // Set by Setup; empty again once the module is destroyed.
    static SceneLoader* Instance();

    void Setup(Core::TesselManager* tesselManager) override;

    // Each request abandons the transition in progress (without its callback) and
    // starts a new one. The callback, if any, runs once at the very end.
    void LoadScene(const std::string& sceneName, std::function<void()> callback = {});
    void LoadScene(int sceneIndex, std::function<void()> callback = {});
    void ReloadCurrentScene(std::function<void()> callback = {});

    bool InTransition() const { return !_transition.expired(); }

    void OnDestroy() override;
    static void Describe(Platform::TypeBuilder<SceneLoader>& t);

private:
    struct Target {
        std::string name;  // empty: by build index
        int buildIndex = -1;
    };
    void Begin(Target target, std::function<void()> callback);
    Platform::Routine Transition(Target target, std::function<void()> callback);

    Platform::Ref<FadeInAnimation> _fadeInAnimation;
    Platform::Ref<FadeOutAnimation> _fadeOutAnimation;
    Platform::RoutineHandle _transition;
};

}  // namespace Tessel::Modules::SceneLoaderSystem
