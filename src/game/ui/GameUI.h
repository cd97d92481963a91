#pragma once
// GameUI: marks the game screen (the menu shown during play); no fields, no behaviour.

#include "platform/scene/Component.h"

namespace Corvane::UI {

class GameUI : public Platform::Component {};

}  // namespace Corvane::UI
