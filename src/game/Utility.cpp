/*
 * Animates one point of a line: the point jumps to its start, then a tween reads and writes it
 * through the line.
 */
#include "game/Utility.h"

#include "platform/effects/LineRenderer.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/tween/Tweens.h"

namespace Corvane::Core {

Platform::TweenHandle Utility::DoLinePos(Platform::LineRenderer& line, int index,
                                         const glm::vec3& from, const glm::vec3& to, float dur) {
    line.SetPosition(index, from);
    // The tween may outlive the line, so both lambdas hold a Ref and test it before use.
    Platform::Ref<Platform::LineRenderer> ref(&line);
    auto tween = Platform::Tweens::To<glm::vec3>(
        line.Services().Get<Platform::TweenEngine>(),
        [ref, index] { return ref ? ref->GetPosition(index) : glm::vec3(0.0f); },
        [ref, index](const glm::vec3& v) {
            if (ref)
                ref->SetPosition(index, v);
        },
        to, dur);
    tween->SetTarget(&line);
    return tween;
}

}  // namespace Corvane::Core
