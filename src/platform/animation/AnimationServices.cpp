/*
 * Looks up the AnimatorSystem among the component's own services on each call; nothing is cached
 * here.
 */
#include "platform/animation/AnimationServices.h"

#include "platform/animation/AnimatorSystem.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/scene/Component.h"

namespace Platform {

AnimatorSystem& AnimatorsOf(const Component& component) {
    return component.Services().Get<AnimatorSystem>();
}

}  // namespace Platform
