#pragma once
// A place for the main camera to be: its object's position and rotation. Of the live
// virtual cameras the one with the highest priority wins (the one enabled first on a
// tie).
// A shake offsets the camera that follows, not the virtual camera's own object, so
// gameplay that reads the rig's placement never sees the shake.

#include <glm/glm.hpp>

#include "platform/camera/ICameraShake.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {

class ServiceRegistry;

class VirtualCamera : public Component, public ICameraShake {
public:
    static void Describe(TypeBuilder<VirtualCamera>& t);

    int priority = 10;

    // The live (active and enabled) virtual camera of highest priority of `services`; null
    // when there is none.
    static VirtualCamera* Live(const ServiceRegistry& services);

    // Shakes for `duration` seconds of game time, `amplitude` world units at the start,
    // fading to nothing, `frequency` wobbles a second. A new shake replaces the one under
    // way unless the one under way is stronger at this moment.
    void Shake(float amplitude, float duration, float frequency);
    // The same at 25 wobbles a second.
    void Shake(float amplitude, float duration) override;
    void StopShake();
    bool IsShaking() const { return _shakeTime < _shakeDuration; }
    // The offset of this frame, in the virtual camera's own axes.
    glm::vec3 ShakeOffset() const;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float CurrentShakeStrength() const;

    float _shakeAmplitude = 0.0f;
    float _shakeDuration = 0.0f;
    float _shakeFrequency = 25.0f;
    float _shakeTime = 0.0f;
};

}  // namespace Platform
