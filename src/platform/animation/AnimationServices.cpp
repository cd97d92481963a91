#include "platform/animation/AnimationServices.h"

#include "platform/app/Engine.h"

namespace Platform {

AnimatorSystem& AnimatorsOf(const Component&) {
    return Engine::Animators();
}

}  // namespace Platform
