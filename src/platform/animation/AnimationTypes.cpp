#include "platform/animation/AnimationTypes.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/data/TypeRegistry.h"

namespace Platform {

void RegisterAnimationTypes(TypeRegistry& registry) {
    registry.Register<AnimationClip>("AnimationClip");
    registry.Register<AnimatorController>("AnimatorController");
    registry.Register<Animator>("Animator");
}

// The rest of the engine still registers from static initialisers; this goes when the
// platform's registration function calls RegisterAnimationTypes.
[[maybe_unused]] static const bool kAnimationTypesRegistered =
    (RegisterAnimationTypes(TypeRegistry::Global()), true);

}  // namespace Platform
