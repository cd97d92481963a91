#pragma once
// WebProjectile: a small object the idle state's shot creates per shot. It flies from the
// hero's hand to a web-shoot target (a bomb, a falling object) at `speed`, tells the
// target it was hit on arrival, then destroys itself 2 s later.

#include <functional>

#include <glm/glm.hpp>

#include "game/contracts/IWebShoot.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Corvane::Player {

class WebProjectile : public Platform::Component {
public:
    static constexpr float kDestroyDelay = 2.0f;

    float speed = 10.0f;  // units per second

    bool IsActive() const { return _isActive; }

    // Flies to `point`, then calls GotShoot on `webShootObject` (if it still lives) and
    // `callback` (if given). A speed of 0 or less arrives at once.
    void Shoot(const glm::vec3& point, Core::IWebShoot* webShootObject,
               std::function<void()> callback = {});

    static void Describe(Platform::TypeBuilder<WebProjectile>& t);

private:
    void Arrive();
    Platform::Routine DestroyLater();

    bool _isActive = false;
    Platform::Ref<Core::IWebShoot> _target;
    std::function<void()> _callback;
};

}  // namespace Corvane::Player
