#include "platform/app/PlatformTypes.h"

#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/FieldCodec.h"
#include "platform/feedback/FeedbackTypes.h"
#include "platform/motor/CharacterMotor.h"
#include "platform/particles/ParticleTypes.h"
#include "platform/physics/Physics.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UI.h"

namespace Platform {

void RegisterPlatformTypes(TypeRegistry& registry) {
    registry.Register<AudioSource>("AudioSource");
    registry.Register<Button>("Button");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Graphic>("Graphic");
    registry.Register<Image>("Image");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Slider>("Slider");
    registry.Register<Text>("Text");
    RegisterParticleTypes(registry);
    RegisterFeedbackTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterMotorTypes(registry);
}

}  // namespace Platform
