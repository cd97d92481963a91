/*
 * Runs the shake of a virtual camera as a timer with a fading strength. Shake sets the timer
 * going, Update advances it, and ShakeOffset turns the elapsed time into an offset without
 * changing any state, so it can be read repeatedly within a frame.
 */
#include "platform/camera/VirtualCamera.h"

#include <cmath>

#include "platform/data/FieldCodec.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/time/Clock.h"

namespace Platform {

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& t) {
    t.Field("priority", &VirtualCamera::priority);
}

float VirtualCamera::CurrentShakeStrength() const {
    // Also guards the division below: the elapsed time starts at 0, so a running shake has a
    // duration above 0. With amplitude 0.4, halfway through, the strength is 0.4 * 0.5 * 0.5 =
    // 0.1.
    if (!IsShaking())
        return 0.0f;
    float left = 1.0f - _shakeTime / _shakeDuration;
    return _shakeAmplitude * left * left;  // fades fast, then settles gently
}

void VirtualCamera::Shake(float amplitude, float duration, float frequency) {
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(duration > 0.0f) || !(amplitude > 0.0f))
        return;
    // Compares with the faded strength, not the starting amplitude; an equal shake replaces the
    // old one.
    if (amplitude < CurrentShakeStrength())
        return;
    _shakeAmplitude = amplitude;
    _shakeDuration = duration;
    _shakeFrequency = frequency > 0.0f ? frequency : 25.0f;
    _shakeTime = 0.0f;
}

void VirtualCamera::Shake(float amplitude, float duration) {
    Shake(amplitude, duration, 25.0f);
}

void VirtualCamera::StopShake() {
    // Equal times make IsShaking false, which is enough to bring the offset to zero.
    _shakeTime = _shakeDuration = 0.0f;
}

glm::vec3 VirtualCamera::ShakeOffset() const {
    float strength = CurrentShakeStrength();
    if (strength == 0.0f)
        return glm::vec3(0.0f);
    // Sums of sines at unrelated rates: a wobble that never repeats visibly and is the
    // same on every run, which a headless test can count on.
    float p = _shakeTime * _shakeFrequency * 6.2831853f;
    // The weights add up to 1 on x and y and to 0.3 on z, so no axis exceeds the current strength
    // and movement in depth stays smaller.
    glm::vec3 wobble(std::sin(p) * 0.6f + std::sin(p * 2.31f + 1.3f) * 0.4f,
                     std::sin(p * 1.17f + 2.1f) * 0.6f + std::sin(p * 2.73f + 0.4f) * 0.4f,
                     std::sin(p * 0.83f + 4.2f) * 0.3f);
    return wobble * strength;
}

void VirtualCamera::Update() {
    if (!IsShaking())
        return;
    const Clock* clock = Services().Find<Clock>();
    // Without a clock the time stands still, and so does the offset.
    _shakeTime += clock ? clock->DeltaTime() : 0.0f;
}

}  // namespace Platform
