#pragma once
// game/contracts: what the game's folders meet on, so that nothing includes upward. This
// folder owns the aim contracts (IAimTarget, IWebShoot, AimResult and the look-up of a
// contract on a physics hit) and IPlayer, the hero as the rest of the game sees it.
//
// IAimTarget: an object the hero's aim can mark. The aim marks the candidate with the
// highest Priority; the idle state leaps to, strikes at or shoots at GetInteractPoint of
// the marked one. The priority scale is the implementers' constants: bombs and droppable
// objects 200, enemies 20, test objects 10, walk points 5, money bills 2, walk paths 0.

#include <string>

#include <glm/glm.hpp>

namespace Corvane::Core {

class IAimTarget {
public:
    virtual ~IAimTarget() = default;

    // Rank of the object; larger wins. A constant of each class.
    virtual int Priority() const = 0;
    // Sprite name and tint of the on-screen aim mark while this object is marked.
    virtual const std::string& AimSprite() const = 0;
    virtual glm::vec4 AimColor() const = 0;
    // The flag last stored by SetAsMainTarget; false at creation. Storing it has no other
    // effect in any implementer.
    virtual bool IsMainTarget() const = 0;
    virtual void SetAsMainTarget(bool value) = 0;
    // The world point to leap to, strike at or shoot at, given where the aim hit the
    // object. Reads the object's current placement, so a moving object yields a moving
    // point.
    virtual glm::vec3 GetInteractPoint(const glm::vec3& point) = 0;
};

}  // namespace Corvane::Core
