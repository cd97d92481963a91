#pragma once
// Placeholder until the tween engine lands: the frame loop advances it.

namespace Platform {

class TweenEngine {
public:
    void Update(float scaledDelta, float realDelta) {}
    void KillAll() {}
};

}  // namespace Platform
