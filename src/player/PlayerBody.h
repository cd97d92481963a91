#pragma once
// PlayerBody: the hero's ragdoll switch, on the model. The ragdoll's bones are the rigid
// bodies below it, kinematic while the hero lives; Die lets every active one fall under
// gravity with a small push up.

#include "platform/scene/Component.h"

namespace Corvane::Player {

class PlayerBody : public Platform::Component {
public:
    void Die();
};

}  // namespace Corvane::Player
