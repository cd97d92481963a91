#pragma once
// PlayerAnimationEvents: the component on the hero's animated model that the animation
// clips call by name at keyed moments. Foot contacts raise dust only while the hero
// really moves (the motor's last velocity above 0.5 m/s); the shot and strike moments
// go out on the player event bus as "OnTimeToShoot" and "OnAttackHit".

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {
class CharacterMotor;
class ParticleSystem;
}  // namespace Platform

namespace Corvane::Player {

class PlayerAnimationEvents : public Platform::Component {
public:
    static void Describe(Platform::TypeBuilder<PlayerAnimationEvents>& t);

    Platform::Ref<Platform::CharacterMotor> motor;              // read for its velocity
    Platform::Ref<Platform::ParticleSystem> rightFootParticle;  // dust under the right foot
    Platform::Ref<Platform::ParticleSystem> leftFootParticle;   // dust under the left foot

    void RightFoot();
    void LeftFoot();
    void OnAttackHit();
    void OnTimeToShoot();

private:
    void Foot(const Platform::Ref<Platform::ParticleSystem>& particle);
};

}  // namespace Corvane::Player
