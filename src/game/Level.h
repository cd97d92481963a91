#pragma once
// Level: the root of a level template. It names the hero's spawn point; the level manager
// calls Setup once it has built the level, which puts the hero there.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Corvane::Core {

class IPlayer;

class Level : public Platform::Component {
public:
    // The object whose world position and rotation are the hero's start pose.
    Platform::Ref<Platform::GameObject> playerSpawnPoint;

    // Places the hero on playerSpawnPoint; a level without one leaves the hero where it
    // stands and says so.
    void Setup(IPlayer& playerController);

    static void Describe(Platform::TypeBuilder<Level>& t);
};

}  // namespace Corvane::Core
