/*
 * Couples the hero's time scale to the vignette by polling. Start looks up the volume on this
 * object and the time scale anywhere in the loaded scenes; Update then maps the current scale to a
 * target and eases the intensity toward it, doing nothing while either one is unavailable.
 */
#include "player/PlayerCameraVignette.h"

#include <algorithm>

#include "core/events/DebugFlags.h"
#include "platform/app/Engine.h"
#include "platform/data/FieldCodec.h"
#include "platform/effects/PostProcessVolume.h"
#include "platform/log/Log.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/time/Clock.h"
#include "player/PlayerTimeScale.h"

namespace Corvane::Player {

void PlayerCameraVignette::Describe(Platform::TypeBuilder<PlayerCameraVignette>& t) {
    t.Field("minVignetteAmount", &PlayerCameraVignette::minVignetteAmount)
        .Field("maxVignetteAmount", &PlayerCameraVignette::maxVignetteAmount);
}

float PlayerCameraVignette::TargetFor(float timeScale) const {
    // With amounts 0.1 and 1, a scale of 0.25 gives t = 0.75 and a target of 0.775. Scales above 1
    // count as normal speed.
    const float t = std::clamp(1.0f - timeScale, 0.0f, 1.0f);
    return minVignetteAmount + (maxVignetteAmount - minVignetteAmount) * t;
}

void PlayerCameraVignette::Start() {
    _volume.Reset(GetComponent<Platform::PostProcessVolume>());
    _playerTimeScale.Reset(Platform::Engine::Scenes().FindFirst<PlayerTimeScale>());
}

void PlayerCameraVignette::Update() {
    Platform::PostProcessVolume* volume = _volume.Get();
    Platform::Vignette* vignette = volume ? volume->TryGetVignette() : nullptr;
    PlayerTimeScale* timeScale = _playerTimeScale.Get();
    if (!vignette || !timeScale) {
        // The scene must give the volume a vignette and the hero a time scale; say so once.
        if (!_warned) {
            _warned = true;
            // When both are missing only the vignette is named, and the single warning is then
            // used up.
            Platform::Log::Warning(
                "{}: PlayerCameraVignette needs {} on the scene", GetGameObject().Path(),
                vignette ? "a PlayerTimeScale" : "a PostProcessVolume with a vignette");
        }
        return;
    }
    const float target = TargetFor(timeScale->CurrentTimeScale());
    if (Tessel::Core::DebugFlags::DebugMode())
        Platform::Log::Info("Vignette target <color=White>{}</color>", target);
    const float dt = Services().Get<Platform::Clock>().DeltaTime();
    // A 0.02 s frame closes a tenth of the gap; frames of 0.2 s or longer reach the target without
    // passing it.
    const float k = std::clamp(dt * 5.0f, 0.0f, 1.0f);
    const float intensity = vignette->intensity;
    vignette->SetIntensity(intensity + (target - intensity) * k);
}

}  // namespace Corvane::Player
