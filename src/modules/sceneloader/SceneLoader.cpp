/*
 * Runs each scene change as one coroutine: block input, cover the screen, request the load,
 * uncover, release input, call back. Both LoadScene overloads and ReloadCurrentScene pack their
 * destination into a Target and meet in Begin, which stops the previous coroutine before it starts
 * the next. Setup has to come first, since it looks up the two animation components that
 * Transition chooses from.
 */
#include "modules/sceneloader/SceneLoader.h"

#include "modules/sceneloader/FadeAnimations.h"
#include "platform/app/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/InstanceSlot.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"

namespace Tessel::Modules::SceneLoaderSystem {

namespace {

void SetBlocking(Platform::CanvasGroup* group, bool blocking) {
    if (!group)
        return;
    group->interactable = blocking;
    group->blocksRaycasts = blocking;
}
}  // namespace

SceneLoader* SceneLoader::Instance() {
    return Platform::InstanceSlot<SceneLoader>::Get();
}

void SceneLoader::Describe(Platform::TypeBuilder<SceneLoader>& t) {
    t.Field("canvasGroup", &SceneLoader::canvasGroup)
        .Field("useCustomFadeAnimation", &SceneLoader::useCustomFadeAnimation)
        .Field("fadeInDuration", &SceneLoader::fadeInDuration)
        .Field("fadeOutDuration", &SceneLoader::fadeOutDuration);
}

void SceneLoader::Setup(Core::TesselManager*) {
    Platform::InstanceSlot<SceneLoader>::Set(this);
    if (Platform::CanvasGroup* group = canvasGroup.Get()) {
        group->alpha = 0.0f;
        SetBlocking(group, false);
    } else {
        Platform::Log::Error("SceneLoader: no canvasGroup, scene changes happen uncovered");
    }
    // Either component may be absent; the matching half of a transition then falls back to a plain
    // alpha fade.
    _fadeInAnimation.Reset(GetComponent<FadeInAnimation>());
    _fadeOutAnimation.Reset(GetComponent<FadeOutAnimation>());
}

void SceneLoader::OnDestroy() {
    Platform::InstanceSlot<SceneLoader>::Clear(this);
}

void SceneLoader::LoadScene(const std::string& sceneName, std::function<void()> callback) {
    // The index -1 plays no part while the name is not empty, because Transition looks at the name
    // first.
    Begin({sceneName, -1}, std::move(callback));
}

void SceneLoader::LoadScene(int sceneIndex, std::function<void()> callback) {
    Begin({"", sceneIndex}, std::move(callback));
}

void SceneLoader::ReloadCurrentScene(std::function<void()> callback) {
    LoadScene(Platform::Engine::Scenes().ActiveScene().BuildIndex(), std::move(callback));
}

void SceneLoader::Begin(Target target, std::function<void()> callback) {
    // The abandoned transition's tweens run on; the new one takes the overlay from
    // wherever they leave it.
    StopRoutine(_transition);
    _transition = StartRoutine(Transition(std::move(target), std::move(callback)));
}

Platform::Routine SceneLoader::Transition(Target target, std::function<void()> callback) {
    Platform::CanvasGroup* group = canvasGroup.Get();
    // Input is blocked before the first wait, so clicks do not reach the old scene while the cover
    // is still on its way.
    SetBlocking(group, true);

    // A missing custom component leads to the plain fade even when useCustomFadeAnimation is set.
    // With no overlay either, the load is requested without waiting.
    if (FadeInAnimation* fadeIn = useCustomFadeAnimation ? _fadeInAnimation.Get() : nullptr) {
        co_await Platform::WaitFor(fadeIn->Animate());
    } else if (group) {
        co_await Platform::WaitFor(
            Platform::Tweens::Fade(*group, 1.0f, fadeInDuration)->SetUpdate(true));
    }

    if (target.name.empty()) {
        Platform::Engine::Scenes().LoadSceneAsync(target.buildIndex);
    } else {
        Platform::Engine::Scenes().LoadSceneAsync(target.name);
    }

    // The custom uncover plays whenever it exists: the cover choice only concerns the
    // cover.
    if (FadeOutAnimation* fadeOut = _fadeOutAnimation.Get()) {
        co_await Platform::WaitFor(fadeOut->Animate());
    } else if ((group = canvasGroup.Get())) {
        // The overlay is fetched from its Ref again, because the pointer taken at the start may be
        // out of date after the waits.
        co_await Platform::WaitFor(
            Platform::Tweens::Fade(*group, 0.0f, fadeOutDuration)->SetUpdate(true));
    }

    // Input is released before the callback runs, so a callback that starts another load does not
    // have its new block undone here.
    SetBlocking(canvasGroup.Get(), false);
    if (callback)
        callback();
}

}  // namespace Tessel::Modules::SceneLoaderSystem
