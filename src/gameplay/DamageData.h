#pragma once
// DamageData: one blow, as a value. Immutable once made.

#include <glm/glm.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace Tessel::Gameplay {

class DamageData {
public:
    explicit DamageData(int damageAmount) : _damageAmount(damageAmount) {}
    DamageData(int damageAmount, Platform::GameObject* source)
        : _damageAmount(damageAmount), _source(source) {}
    DamageData(int damageAmount, Platform::GameObject* source, const glm::vec3& damagePoint)
        : _damageAmount(damageAmount), _source(source), _damagePoint(damagePoint) {}

    // Health points to remove.
    int DamageAmount() const { return _damageAmount; }
    // What dealt the blow; null when none was given or it is gone.
    Platform::GameObject* Source() const { return _source.Get(); }
    // Where it struck, world units; zero when not given.
    const glm::vec3& DamagePoint() const { return _damagePoint; }

private:
    int _damageAmount = 0;
    Platform::Ref<Platform::GameObject> _source;
    glm::vec3 _damagePoint{0.0f};
};

}  // namespace Tessel::Gameplay
