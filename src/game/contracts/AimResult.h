#pragma once
// AimResult: the record of the current aim. The aim rewrites one in place every frame;
// whoever needs a stable record (the idle state on an aim press) copies it. It does not
// own its target: the target is a scene object of the level, held weakly.

#include "game/contracts/IAimTarget.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Ref.h"

namespace Corvane::Core {

class AimResult {
public:
    // True while the aim has a marked target in the current frame.
    bool IsActive = false;
    // The marked target. Not cleared when IsActive turns false.
    Platform::Ref<IAimTarget> AimTarget;
    // The physics hit through which AimTarget was found; its HitObject is the rigid
    // body's object, else the collider's.
    Platform::RaycastHit Hit;
};

}  // namespace Corvane::Core
