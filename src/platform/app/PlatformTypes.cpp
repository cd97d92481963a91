/*
 * Registers the engine's component types by name in the registry it is given: audio and interface
 * types directly, the other groups through one function each.
 */
#include "platform/app/PlatformTypes.h"

#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/CameraTypes.h"
#include "platform/controls/ControlsTypes.h"
#include "platform/data/FieldCodec.h"
#include "platform/effects/EffectsTypes.h"
#include "platform/feedback/FeedbackTypes.h"
#include "platform/mesh/MeshTypes.h"
#include "platform/motor/CharacterMotor.h"
#include "platform/particles/ParticleTypes.h"
#include "platform/physics/Physics.h"
#include "platform/pool/PoolTypes.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UI.h"

namespace Platform {

void RegisterPlatformTypes(TypeRegistry& registry) {
    // The name is a literal beside the type, so renaming a class leaves its registered name as it
    // was until the text is changed too.
    registry.Register<AudioSource>("AudioSource");
    registry.Register<Button>("Button");
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Graphic>("Graphic");
    registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.Register<Image>("Image");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Selectable>("Selectable");
    registry.Register<Slider>("Slider");
    registry.Register<Text>("Text");
    // A type that one of these functions registers must not get a row above as well, since a
    // second registration fails.
    RegisterCameraTypes(registry);
    RegisterMeshTypes(registry);
    RegisterPoolTypes(registry);
    RegisterEffectsTypes(registry);
    RegisterControlsTypes(registry);
    RegisterParticleTypes(registry);
    RegisterFeedbackTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterMotorTypes(registry);
}

}  // namespace Platform
