/*
 * Turns callbacks from the animation clips into footstep dust or messages on the player bus. The
 * operation names registered in Describe are what the clips call, so they must stay in step with
 * the clips' keyed names. Both feet share one speed check, and nothing is remembered between
 * calls.
 */
#include "player/PlayerAnimationEvents.h"

#include <glm/geometric.hpp>

#include "platform/data/FieldCodec.h"
#include "platform/motor/CharacterMotor.h"
#include "platform/particles/ParticleSystem.h"
#include "player/PlayerController.h"
#include "player/PlayerEvent.h"

namespace Corvane::Player {

void PlayerAnimationEvents::Describe(Platform::TypeBuilder<PlayerAnimationEvents>& t) {
    t.Field("motor", &PlayerAnimationEvents::motor)
        .Field("rightFootParticle", &PlayerAnimationEvents::rightFootParticle)
        .Field("leftFootParticle", &PlayerAnimationEvents::leftFootParticle)
        .Operation("RightFoot", &PlayerAnimationEvents::RightFoot)
        .Operation("LeftFoot", &PlayerAnimationEvents::LeftFoot)
        .Operation("OnAttackHit", &PlayerAnimationEvents::OnAttackHit)
        .Operation("OnTimeToShoot", &PlayerAnimationEvents::OnTimeToShoot);
}

void PlayerAnimationEvents::Foot(const Platform::Ref<Platform::ParticleSystem>& particle) {
    // Plain motor velocity would not do here: a hero standing on flat ground with velocity (0, -2,
    // 0) has speed 2 but ground speed 0, so no dust. Without a motor none plays either.
    const Platform::CharacterMotor* m = motor.Get();
    if (!m || glm::length(MotorGroundSpeed(*m)) <= 0.5f)
        return;
    if (Platform::ParticleSystem* p = particle.Get())
        p->Play();
}

void PlayerAnimationEvents::RightFoot() {
    Foot(rightFootParticle);
}

void PlayerAnimationEvents::LeftFoot() {
    Foot(leftFootParticle);
}

void PlayerAnimationEvents::OnAttackHit() {
    PlayerEvent::Trigger("OnAttackHit");
}

void PlayerAnimationEvents::OnTimeToShoot() {
    PlayerEvent::Trigger("OnTimeToShoot");
}

}  // namespace Corvane::Player
