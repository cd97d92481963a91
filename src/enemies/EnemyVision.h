#pragma once
// EnemyVision: can this enemy see a given object right now? An object is seen when it
// is active and either within touchRange (any direction) or inside the view: the cone's
// fan on the horizontal plane (half its opening angle either side of the enemy's
// forward, closer than its range) within a height band around the enemy. In both cases
// a horizontal ray at the enemy's own height, against visionMask, must reach the object
// or one of its descendants first. The cone's angle and range are read, not its
// visibility: what the player sees drawn is what the enemy sees.
//
// Cheap tests come first: the cone, the band and the touch range are checked before the
// one ray, so most questions cost no physics at all.

#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
class VisionCone;
}  // namespace Platform

namespace Corvane::EnemySystem {

class EnemyVision : public Platform::Component {
public:
    Platform::LayerMask visionMask = Platform::LayerMask::None();  // what blocks the sight
    float touchRange = 1.0f;          // units: closer than this is seen in any direction
    float visionHeightAbove = 1.0f;   // units above the enemy still in view
    float visionHeightBelow = 10.0f;  // units below the enemy still in view
    Platform::Ref<Platform::VisionCone> cone;

    bool CanSeeObject(const Platform::GameObject& obj) const;
    // The cone disappears; the sight test keeps working.
    void Die();

    static void Describe(Platform::TypeBuilder<EnemyVision>& t);
};

}  // namespace Corvane::EnemySystem
