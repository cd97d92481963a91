/*
 * Enters the hero's component types in the type registry, each under a fixed string name.
 */
#include "player/PlayerTypes.h"

#include "platform/data/FieldCodec.h"
#include "platform/scene/TypeRegistry.h"
#include "player/PlayerAim.h"
#include "player/PlayerAnimationEvents.h"
#include "player/PlayerAttackAnimation.h"
#include "player/PlayerBody.h"
#include "player/PlayerCameraController.h"
#include "player/PlayerCameraVignette.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "player/PlayerTimeScale.h"
#include "player/PlayerUI.h"
#include "player/PlayerWebBrain.h"

namespace Corvane::Player {

// The names are literals, so renaming a C++ class does not change the name it is registered under,
// while editing a literal does. A new hero component needs its include above and a line here. The
// hero's states are absent because they are plain fields of PlayerController, not components.
void RegisterPlayerTypes(Platform::TypeRegistry& registry) {
    registry.Register<PlayerController>("PlayerController");
    registry.Register<PlayerInput>("PlayerInput");
    registry.Register<PlayerAim>("PlayerAim");
    registry.Register<PlayerWebBrain>("PlayerWebBrain");
    registry.Register<PlayerUI>("PlayerUI");
    registry.Register<PlayerTimeScale>("PlayerTimeScale");
    registry.Register<PlayerCameraVignette>("PlayerCameraVignette");
    registry.Register<PlayerCameraController>("PlayerCameraController");
    registry.Register<PlayerAnimationEvents>("PlayerAnimationEvents");
    registry.Register<PlayerAttackAnimation>("PlayerAttackAnimation");
    registry.Register<PlayerBody>("PlayerBody");
}

}  // namespace Corvane::Player
