#pragma once
// PlayerTimeScale: the hero's slow-motion factor. It is not the engine's clock: only what
// multiplies by CurrentTimeScale slows down (enemy shot charging, enemy projectiles, the
// vignette). The idle state switches it: minTimeScale while it is current, maxTimeScale
// in every other state. There is no blending; the factor jumps.

#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::Player {

class PlayerTimeScale : public Platform::Component {
public:
    static void Describe(Platform::TypeBuilder<PlayerTimeScale>& t);

    float minTimeScale = 0.1f;  // factor while the idle state is current
    float maxTimeScale = 1.0f;  // factor in every other state

    // true: the normal factor (maxTimeScale); false: the slow one (minTimeScale).
    void SetTimeScale(bool on) { _currentTimeScale = on ? maxTimeScale : minTimeScale; }
    float GetTimeScaleRatio() const { return _currentTimeScale; }
    float CurrentTimeScale() const { return _currentTimeScale; }

private:
    float _currentTimeScale = 0.0f;  // 0 until first set
};

}  // namespace Corvane::Player
