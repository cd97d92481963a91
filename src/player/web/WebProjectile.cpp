/*
 * Moves the object to its target with a tween whose completion runs Arrive, which notifies the
 * target, starts the delayed destruction and calls back.
 */
#include "player/web/WebProjectile.h"

#include "platform/data/FieldCodec.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tween/Tweens.h"

namespace Corvane::Player {

void WebProjectile::Describe(Platform::TypeBuilder<WebProjectile>& t) {
    t.Field("speed", &WebProjectile::speed);
}

void WebProjectile::Shoot(const glm::vec3& point, Core::IWebShoot* webShootObject,
                          std::function<void()> callback) {
    _isActive = true;
    _target.Reset(webShootObject);
    _callback = std::move(callback);
    const float distance = glm::length(point - GetTransform().Position());
    // At speed 10 a target 5 units away takes 0.5 s; testing the speed first avoids a division by
    // zero.
    const float duration = speed > 0.0f ? distance / speed : 0.0f;
    Platform::Ref<WebProjectile> self(this);
    Platform::Tweens::Move(GetTransform(), point, duration)->OnComplete([self] {
        if (self)
            self->Arrive();
    });
}

void WebProjectile::Arrive() {
    if (Core::IWebShoot* target = _target.Get())
        target->GotShoot();
    _isActive = false;
    StartRoutine(DestroyLater());
    // The callback runs last and from a local, so it may call Shoot again without overwriting the
    // function being run.
    if (auto callback = std::move(_callback))
        callback();
}

Platform::Routine WebProjectile::DestroyLater() {
    co_await Platform::WaitSeconds(kDestroyDelay);
    Platform::Destroy(&GetGameObject());
}

}  // namespace Corvane::Player
