/*
 * Adds the folder's types to the registry it is given, each under the name that content puts in
 * "type", so a string changed here no longer matches the files that use it.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/AimController.h"
#include "platform/animation/AimIK.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {

void RegisterAnimationTypes(TypeRegistry& registry) {
    registry.Register<AnimationClip>("AnimationClip");
    registry.Register<AnimatorController>("AnimatorController");
    registry.Register<Animator>("Animator");
    registry.Register<AimIK>("AimIK");
    registry.Register<AimController>("AimController");
}

}  // namespace Platform
