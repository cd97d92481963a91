#pragma once
// The tween engine: animations of any value over a duration with an ease, started in
// one call and driven by the engine's frame loop (frame step 5). It owns Tween,
// Sequence, the eases and the TweenEngine runner; this header is what callers use:
//
//     Tweens::Fade(group, 1.0f, 0.5f)->SetUpdate(true)->OnComplete([&] { ... });
//     Tweens::Scale(circle, glm::vec3(50), 0.5f)->From(glm::vec3(0))->SetUpdate(true);
//     TweenEngine& tweens = Services().Get<TweenEngine>();   // in a component
//     auto seq = Tweens::Sequence(tweens)->SetUpdate(true);
//     seq->Join(itemA)->Join(itemB);
//     co_await WaitFor(seq);                    // inside a routine
//     tweens.Kill(transform);                   // everything animating that transform
//
// Targets: tweens of a Transform (and of a RectTransform's placement) have the scene
// object as their target; tweens of a Graphic or CanvasGroup have that component. Every
// helper sets it, so kills by target find the tween and it dies with its target, and
// the tween runs on the tween engine of the target's scene. Tweens of other values
// (To, Along, Sequence) have no target to say which engine runs them: they take it.
// The default ease is OutQuad (Linear for sequences).

#include <functional>
#include <type_traits>

#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenEngine.h"

namespace Platform {

class CanvasGroup;
class Graphic;
class RectTransform;
class Transform;

namespace Tweens {

// Animates the value read by `getter` and written by `setter` to `endValue`, moved by
// `engine`'s frame loop.
template <TweenValueType T>
TweenHandle To(TweenEngine& engine, std::type_identity_t<std::function<T()>> getter,
               std::type_identity_t<std::function<void(const T&)>> setter, const T& endValue,
               float duration) {
    auto t =
        std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration);
    engine.Add(t);
    return t;
}

// A tween with a path of its own (see ValueTween) instead of a blend along the ease.
template <TweenValueType T>
TweenHandle Along(TweenEngine& engine, std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(const T&)>> setter, const T& endValue,
                  float duration, typename ValueTween<T>::Path path) {
    auto t = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue,
                                             duration, std::move(path));
    engine.Add(t);
    return t;
}

SequenceHandle Sequence(TweenEngine& engine);

// ---- transforms (target: the scene object) ----
TweenHandle Move(Transform& t, const glm::vec3& worldPosition, float duration);
TweenHandle LocalMove(Transform& t, const glm::vec3& localPosition, float duration);
// To a rotation, along the shortest arc.
TweenHandle Rotate(Transform& t, const glm::quat& worldRotation, float duration);
TweenHandle LocalRotate(Transform& t, const glm::quat& localRotation, float duration);
// To Euler angles in degrees, each angle the shortest way (never more than half a turn
// per axis); start values given with From are Euler angles too.
TweenHandle Rotate(Transform& t, const glm::vec3& worldEulerDegrees, float duration);
TweenHandle LocalRotate(Transform& t, const glm::vec3& localEulerDegrees, float duration);
// Local scale.
TweenHandle Scale(Transform& t, const glm::vec3& scale, float duration);
TweenHandle Scale(Transform& t, float uniformScale, float duration);
// World position along `numJumps` hops of height `jumpPower` above the straight line to
// `worldEnd`; the ease shapes the whole flight. Ends exactly on `worldEnd`.
TweenHandle Jump(Transform& t, const glm::vec3& worldEnd, float jumpPower, int numJumps,
                 float duration);
// Punches: the value swings out by `punch`, then back and forth around its start with
// a shrinking swing, and ends exactly on the start. `vibrato` is the number of swings
// per second (at least two in all); `elasticity` (0..1) scales the swings back past the
// start. Rotation punches are Euler degrees applied to the local rotation.
TweenHandle PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f);
TweenHandle PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                       float elasticity = 1.0f);
TweenHandle PunchRotation(Transform& t, const glm::vec3& punchDegrees, float duration,
                          int vibrato = 10, float elasticity = 1.0f);

// ---- interface (target: the component; rectangles: the scene object) ----
TweenHandle Color(Graphic& g, const glm::vec4& color, float duration);
TweenHandle Fade(Graphic& g, float alpha, float duration);
TweenHandle Fade(CanvasGroup& group, float alpha, float duration);
TweenHandle AnchorPos(RectTransform& r, const glm::vec2& anchoredPosition, float duration);
TweenHandle AnchorPosX(RectTransform& r, float x, float duration);
TweenHandle AnchorPosY(RectTransform& r, float y, float duration);
// The anchored position with the element's local depth as z.
TweenHandle AnchorPos3D(RectTransform& r, const glm::vec3& anchoredPosition, float duration);

// The punch path (offsets from the start), for tweens of other values: offset at raw
// progress 0..1; exactly zero at 1.
glm::vec3 PunchOffset(const glm::vec3& punch, float progress, int vibrato, float elasticity,
                      float duration, Ease ease);

}  // namespace Tweens

// Awaits a tween inside a routine: resumes once it has completed or been killed (at
// once if it already has, or if there is none).
struct TweenWait : WaitAwaiter {
    TweenHandle tween;
    bool await_ready() const noexcept { return !tween || !tween->IsActive(); }
};

inline TweenWait WaitFor(TweenHandle tween) {
    TweenHandle watched = tween;
    return TweenWait{
        {WaitKind::Condition, 0.0, [watched] { return !watched || !watched->IsActive(); }},
        std::move(tween)};
}

}  // namespace Platform
