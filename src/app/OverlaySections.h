#pragma once
// What the developer overlay shows of the framework and the game: the game state (the
// game flow's state and the game's own dump section) and the saved values (every entry
// of the player's store, unsaved ones included).

#include <vector>

#include "platform/devoverlay/DevOverlay.h"

namespace Corvane::App {

std::vector<Platform::OverlaySection> OverlaySections();

}  // namespace Corvane::App
