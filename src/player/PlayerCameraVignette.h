#pragma once
// PlayerCameraVignette: darkens the screen edges in step with the hero's slow-motion
// factor. Sits on the object of the post-processing volume; every frame the vignette's
// intensity glides toward minVignetteAmount at normal speed and toward maxVignetteAmount
// as the factor approaches 0 (5 × frame time of the remaining gap per frame).

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {
class PostProcessVolume;
struct Vignette;
}  // namespace Platform

namespace Corvane::Player {

class PlayerTimeScale;

class PlayerCameraVignette : public Platform::Component {
public:
    static void Describe(Platform::TypeBuilder<PlayerCameraVignette>& t);

    float minVignetteAmount = 0.1f;  // intensity at normal speed
    float maxVignetteAmount = 1.0f;  // intensity approached as the factor approaches 0

    // The intensity the vignette heads for at `timeScale`.
    float TargetFor(float timeScale) const;

    void Start() override;
    void Update() override;

private:
    Platform::Ref<Platform::PostProcessVolume> _volume;
    Platform::Ref<PlayerTimeScale> _playerTimeScale;
    bool _warned = false;
};

}  // namespace Corvane::Player
