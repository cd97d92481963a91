#pragma once
// Laser: a deadly beam between pointA and pointB. Every frame the whole segment A..B is
// tested against attackLayer and a hero found on it (the hit object or an ancestor) dies
// from the laser; the drawn beam (a two-point line) stops at the first surface of
// hitLayer on the ray from A, up to 100 units, and the two end effects face along it.
// The beams of a level share one material, which the level manager scrolls.

#include "platform/effects/LineRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Corvane::World {

class Laser : public Platform::Component {
public:
    static constexpr float kDrawDistance = 100.0f;

    Platform::LayerMask hitLayer = Platform::LayerMask::None();
    Platform::Ref<Platform::GameObject> beamStart;
    Platform::Ref<Platform::GameObject> beamEnd;
    Platform::LayerMask attackLayer = Platform::LayerMask::None();
    Platform::Ref<Platform::GameObject> pointA;
    Platform::Ref<Platform::GameObject> pointB;
    Platform::Ref<Platform::LineRenderer> lineRenderer;
    bool autoUpdate = true;

    void Awake() override;
    void Update() override;

    static void Describe(Platform::TypeBuilder<Laser>& t);

private:
    void Redraw(const glm::vec3& a, const glm::vec3& b);
    bool _warnedUnset = false;
};

}  // namespace Corvane::World
