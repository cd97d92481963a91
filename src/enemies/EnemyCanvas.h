#pragma once
// EnemyCanvas: the small world-space panel above a shooting enemy that warns of its next
// shot. While the hero is in range it shows the charging gauge during the first 65 % of
// the charge, then the caution sign with a fill growing over the last 35 % (when the
// laser sight comes on). It always turns its back to the camera so it reads on screen,
// and hides its elements once the enemy is dead.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
class Camera;
class Image;
}  // namespace Platform

namespace Corvane::EnemySystem {

class Enemy;
class EnemyAttacker;

class EnemyCanvas : public Platform::Component {
public:
    static constexpr float kCautionFromRatio = 0.65f;

    Platform::Ref<Platform::Image> caution;
    Platform::Ref<Platform::Image> fillImageContainer;
    Platform::Ref<Platform::Image> fillImage;
    Platform::Ref<EnemyAttacker> attacker;
    Platform::Ref<Enemy> enemy;

    void OnDie();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    static void Describe(Platform::TypeBuilder<EnemyCanvas>& t);

private:
    Platform::Ref<Platform::Camera> _camera;
};

}  // namespace Corvane::EnemySystem
