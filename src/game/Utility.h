#pragma once
// Utility: small helpers the game's visuals share.

#include <glm/glm.hpp>

#include "platform/tween/Tween.h"

namespace Platform {
class LineRenderer;
}

namespace Corvane::Core {

class Utility {
public:
    // Sets point `index` of `line` to `from` at once, then returns a tween over `dur`
    // seconds (the engine's default ease) that moves that point on to `to`, reading its
    // current position as the start. The tween's target is the line, so killing the
    // line's tweens stops it.
    static Platform::TweenHandle DoLinePos(Platform::LineRenderer& line, int index,
                                           const glm::vec3& from, const glm::vec3& to, float dur);
};

}  // namespace Corvane::Core
