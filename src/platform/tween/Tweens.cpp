/*
 * Builds ready-made tweens for transforms and interface elements and hands them to the engine. A
 * helper pairs a getter and a setter for one property, wraps them in a ValueTween through Make or
 * MakeAlong, and passes the result to Targeted, which sets the target and adds the tween to that
 * scene's engine. Plain helpers leave the blend to ValueTween; jumps, Euler rotations and punches
 * supply a path function that computes the value from start, end, raw progress and ease.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/object/ServiceRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Platform::Tweens {

SequenceHandle Sequence(TweenEngine& engine) {
    // The class name is qualified because this function's own name hides it inside the Tweens
    // namespace.
    auto s = std::make_shared<Platform::Sequence>();
    engine.Add(s);
    return s;
}

namespace {

// The helpers' tweens run on the tween engine of their target's scene.
TweenEngine& EngineOf(const GameObject& target) {
    return target.Services().Get<TweenEngine>();
}
TweenEngine& EngineOf(const Component& target) {
    return target.Services().Get<TweenEngine>();
}

// The callbacks are kept out of template deduction, so lambdas convert to std::function and V
// comes from the explicit argument or endValue.
template <TweenValueType V>
TweenHandle Make(std::type_identity_t<std::function<V()>> getter,
                 std::type_identity_t<std::function<void(const V&)>> setter, const V& endValue,
                 float duration) {
    return std::make_shared<ValueTween<V>>(std::move(getter), std::move(setter), endValue,
                                           duration);
}

template <TweenValueType V>
TweenHandle MakeAlong(std::type_identity_t<std::function<V()>> getter,
                      std::type_identity_t<std::function<void(const V&)>> setter, const V& endValue,
                      float duration, typename ValueTween<V>::Path path) {
    return std::make_shared<ValueTween<V>>(std::move(getter), std::move(setter), endValue, duration,
                                           std::move(path));
}

// The address of `target` is what kills compare against, so callers choose here whether a tween
// belongs to the scene object or to a component. It is set before Add, so the engine's list holds
// the tween with its target from the start.
template <typename T>
TweenHandle Targeted(TweenHandle t, T& target) {
    t->SetTarget(&target);
    EngineOf(target).Add(t);
    return t;
}

// Hops above the straight line: each hop rises with an out-quad and falls with its
// mirror image, so the speed is zero at the top and highest at take-off and landing.
glm::vec3 JumpAt(const glm::vec3& start, const glm::vec3& end, float progress, Ease ease,
                 float power, int jumps) {
    // Returning `end` itself keeps rounding in the blend and the hop out of the final value.
    if (progress >= 1.0f)
        return end;
    const float p = EaseValue(ease, progress);
    glm::vec3 v = TweenMix(start, end, p);
    // The whole part of the phase counts finished hops and the fraction f is the place within the
    // current one. With 2 jumps and p = 0.625 the phase is 1.25 and f is 0.25, so hop is
    // OutQuad(0.5) = 0.75 of the power. Using floor rather than truncation keeps f within 0..1
    // even if an ease dips below zero.
    const float phase = p * static_cast<float>(jumps);
    const float f = phase - std::floor(phase);
    const float hop =
        f < 0.5f ? EaseValue(Ease::OutQuad, f * 2.0f) : EaseValue(Ease::OutQuad, (1.0f - f) * 2.0f);
    v.y += power * hop;
    return v;
}

// Wraps each axis difference into -180..180 before blending. From 350 to 10 the difference is
// -340, which becomes 20, so the angle runs from 350 up to 370. The last value can therefore
// differ from `end` by whole turns.
glm::vec3 ShortestEuler(const glm::vec3& start, const glm::vec3& end, float progress, Ease ease) {
    glm::vec3 d = end - start;
    for (int i = 0; i < 3; ++i)
        d[i] = std::remainder(d[i], 360.0f);
    return start + d * EaseValue(ease, progress);
}

}  // namespace

// Splits the progress into equal segments, one per swing, and eases between the turning points at
// the ends of the current segment. The ease thus shapes each swing and not the punch as a whole.
glm::vec3 PunchOffset(const glm::vec3& punch, float progress, int vibrato, float elasticity,
                      float duration, Ease ease) {
    if (progress <= 0.0f || progress >= 1.0f)
        return glm::vec3(0.0f);
    // The small addend stops a product just under a whole number from losing a swing: 2.99999
    // gives 3, not 2. A vibrato of 10 over 0.5 seconds gives 5 swings; zero or negative input
    // still gives 2, one out and one back.
    const int swings =
        std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration + 1e-4f));
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    const float magnitude = glm::length(punch);
    // A zero punch has no direction; dividing by its length would put NaN into the value.
    const glm::vec3 dir = magnitude > 0.0f ? punch / magnitude : glm::vec3(0.0f);
    // Turning points: out by the full punch, then alternately back past the start (scaled
    // by the elasticity) and out again, each swing smaller by the same step, ending at 0.
    auto point = [&](int i) -> glm::vec3 {
        // Index -1 is the rest position before the first swing, and the last index is the rest
        // position after the final one.
        if (i < 0 || i >= swings - 1)
            return glm::vec3(0.0f);
        if (i == 0)
            return punch;
        // With 5 swings, a punch of length 1 and elasticity 1, the turning points are 1, -0.8,
        // 0.6, -0.4 and 0. An elasticity of 0.5 halves only the negative ones.
        const float m = magnitude * (1.0f - static_cast<float>(i) / static_cast<float>(swings));
        return i % 2 == 1 ? -dir * (m * elasticity) : dir * m;
    };
    const float scaled = progress * static_cast<float>(swings);
    // Just below progress 1 the product can round up to `swings`; the cap keeps it in the last
    // segment, with `local` at 1.
    const int segment = std::min(swings - 1, static_cast<int>(scaled));
    // At progress 0.3 with 5 swings, `scaled` is 1.5: segment 1, half way from the first turning
    // point to the second.
    const float local = scaled - static_cast<float>(segment);
    const glm::vec3 from = point(segment - 1);
    const glm::vec3 to = point(segment);
    return from + (to - from) * EaseValue(ease, local);
}

// ---- transforms -----------------------------------------------------------------------

TweenHandle Move(Transform& t, const glm::vec3& worldPosition, float duration) {
    // The callbacks run long after this call returns, so they capture a plain pointer. It does not
    // keep the transform alive, which must exist whenever they run. The other helpers capture
    // their objects the same way.
    Transform* tr = &t;
    return Targeted(
        Make<glm::vec3>([tr] { return tr->Position(); },
                        [tr](const glm::vec3& v) { tr->SetPosition(v); }, worldPosition, duration),
        t.GetGameObject());
}

TweenHandle LocalMove(Transform& t, const glm::vec3& localPosition, float duration) {
    Transform* tr = &t;
    return Targeted(Make<glm::vec3>([tr] { return tr->LocalPosition(); },
                                    [tr](const glm::vec3& v) { tr->SetLocalPosition(v); },
                                    localPosition, duration),
                    t.GetGameObject());
}

TweenHandle Rotate(Transform& t, const glm::quat& worldRotation, float duration) {
    Transform* tr = &t;
    return Targeted(
        Make<glm::quat>([tr] { return tr->Rotation(); },
                        [tr](const glm::quat& q) { tr->SetRotation(q); }, worldRotation, duration),
        t.GetGameObject());
}

TweenHandle LocalRotate(Transform& t, const glm::quat& localRotation, float duration) {
    Transform* tr = &t;
    return Targeted(Make<glm::quat>([tr] { return tr->LocalRotation(); },
                                    [tr](const glm::quat& q) { tr->SetLocalRotation(q); },
                                    localRotation, duration),
                    t.GetGameObject());
}

TweenHandle Rotate(Transform& t, const glm::vec3& worldEulerDegrees, float duration) {
    Transform* tr = &t;
    // Start and end stay Euler angles throughout, so each axis turns by its own wrapped difference
    // instead of the whole rotation following one arc.
    return Targeted(MakeAlong<glm::vec3>([tr] { return tr->EulerAngles(); },
                                         [tr](const glm::vec3& e) { tr->SetEulerAngles(e); },
                                         worldEulerDegrees, duration, ShortestEuler),
                    t.GetGameObject());
}

TweenHandle LocalRotate(Transform& t, const glm::vec3& localEulerDegrees, float duration) {
    Transform* tr = &t;
    return Targeted(MakeAlong<glm::vec3>([tr] { return tr->LocalEulerAngles(); },
                                         [tr](const glm::vec3& e) { tr->SetLocalEulerAngles(e); },
                                         localEulerDegrees, duration, ShortestEuler),
                    t.GetGameObject());
}

TweenHandle Scale(Transform& t, const glm::vec3& scale, float duration) {
    Transform* tr = &t;
    return Targeted(
        Make<glm::vec3>([tr] { return tr->LocalScale(); },
                        [tr](const glm::vec3& v) { tr->SetLocalScale(v); }, scale, duration),
        t.GetGameObject());
}

TweenHandle Scale(Transform& t, float uniformScale, float duration) {
    return Scale(t, glm::vec3(uniformScale), duration);
}

TweenHandle Jump(Transform& t, const glm::vec3& worldEnd, float jumpPower, int numJumps,
                 float duration) {
    Transform* tr = &t;
    // Zero jumps would hold the phase at 0 and flatten the flight into a straight slide.
    const int jumps = std::max(1, numJumps);
    return Targeted(
        MakeAlong<glm::vec3>(
            [tr] { return tr->Position(); }, [tr](const glm::vec3& v) { tr->SetPosition(v); },
            worldEnd, duration,
            [jumpPower, jumps](const glm::vec3& s, const glm::vec3& e, float p, Ease ease) {
                return JumpAt(s, e, p, ease, jumpPower, jumps);
            }),
        t.GetGameObject());
}

// The path ignores its end argument, so the zero vector passed as end value has no effect on the
// motion. The path lambda copies the punch settings because it outlives this call.
TweenHandle PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                          float elasticity) {
    Transform* tr = &t;
    return Targeted(
        MakeAlong<glm::vec3>(
            [tr] { return tr->LocalPosition(); },
            [tr](const glm::vec3& v) { tr->SetLocalPosition(v); }, glm::vec3(0.0f), duration,
            [=](const glm::vec3& s, const glm::vec3&, float p, Ease ease) {
                // The offset is added to the tween's start, not to the current position, so frames
                // don't accumulate error and a zero offset at the end restores the start exactly.
                return s + PunchOffset(punch, p, vibrato, elasticity, duration, ease);
            }),
        t.GetGameObject());
}

// The punch is added to the scale, not multiplied with it: from 1 with a punch of 0.2, 5 swings
// and full elasticity, the first two turning points are 1.2 and 0.84.
TweenHandle PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                       float elasticity) {
    Transform* tr = &t;
    return Targeted(
        MakeAlong<glm::vec3>(
            [tr] { return tr->LocalScale(); }, [tr](const glm::vec3& v) { tr->SetLocalScale(v); },
            glm::vec3(0.0f), duration,
            [=](const glm::vec3& s, const glm::vec3&, float p, Ease ease) {
                return s + PunchOffset(punch, p, vibrato, elasticity, duration, ease);
            }),
        t.GetGameObject());
}

TweenHandle PunchRotation(Transform& t, const glm::vec3& punchDegrees, float duration, int vibrato,
                          float elasticity) {
    Transform* tr = &t;
    return Targeted(
        MakeAlong<glm::quat>(
            [tr] { return tr->LocalRotation(); },
            [tr](const glm::quat& q) { tr->SetLocalRotation(q); }, glm::quat(1, 0, 0, 0), duration,
            [=](const glm::quat& s, const glm::quat&, float p, Ease ease) {
                // Hands back the start untouched, without a conversion and a multiplication that
                // could alter its last bits.
                if (p >= 1.0f)
                    return s;
                // Multiplying on the right applies the punch about the object's own, already
                // rotated axes; the reverse order would use the parent's axes.
                return s * QuatFromEulerDegrees(
                               PunchOffset(punchDegrees, p, vibrato, elasticity, duration, ease));
            }),
        t.GetGameObject());
}

// ---- interface -------------------------------------------------------------------------

TweenHandle Color(Graphic& g, const glm::vec4& color, float duration) {
    Graphic* gr = &g;
    return Targeted(Make<glm::vec4>([gr] { return gr->color; },
                                    [gr](const glm::vec4& c) { gr->color = c; }, color, duration),
                    g);
}

// Writes only the alpha, leaving red, green and blue to other code. A Color tween on the same
// graphic writes alpha as well, so when both run, the one advanced later in the frame wins.
TweenHandle Fade(Graphic& g, float alpha, float duration) {
    Graphic* gr = &g;
    return Targeted(Make<float>([gr] { return gr->color.a; },
                                [gr](const float& a) { gr->color.a = a; }, alpha, duration),
                    g);
}

// The target is the group itself, so a kill by its scene object does not match this tween.
TweenHandle Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* cg = &group;
    return Targeted(Make<float>([cg] { return cg->alpha; }, [cg](const float& a) { cg->alpha = a; },
                                alpha, duration),
                    group);
}

// Targets the scene object because the engine's Kill for a RectTransform looks up that same
// object.
TweenHandle AnchorPos(RectTransform& r, const glm::vec2& anchoredPosition, float duration) {
    RectTransform* rt = &r;
    return Targeted(Make<glm::vec2>([rt] { return rt->anchoredPosition; },
                                    [rt](const glm::vec2& p) { rt->anchoredPosition = p; },
                                    anchoredPosition, duration),
                    r.GetGameObject());
}

// Touches x alone, so it can run beside AnchorPosY with a different duration or ease.
TweenHandle AnchorPosX(RectTransform& r, float x, float duration) {
    RectTransform* rt = &r;
    return Targeted(Make<float>([rt] { return rt->anchoredPosition.x; },
                                [rt](const float& v) { rt->anchoredPosition.x = v; }, x, duration),
                    r.GetGameObject());
}

TweenHandle AnchorPosY(RectTransform& r, float y, float duration) {
    RectTransform* rt = &r;
    return Targeted(Make<float>([rt] { return rt->anchoredPosition.y; },
                                [rt](const float& v) { rt->anchoredPosition.y = v; }, y, duration),
                    r.GetGameObject());
}

// Joins two sources into one value: x and y come from the anchored position, z from the
// transform's local position.
TweenHandle AnchorPos3D(RectTransform& r, const glm::vec3& anchoredPosition, float duration) {
    RectTransform* rt = &r;
    return Targeted(
        Make<glm::vec3>(
            [rt] { return glm::vec3(rt->anchoredPosition, rt->GetTransform().LocalPosition().z); },
            [rt](const glm::vec3& p) {
                rt->anchoredPosition = glm::vec2(p);
                // Read back first so that only z changes; writing p whole would put anchored
                // coordinates into the local x and y.
                glm::vec3 local = rt->GetTransform().LocalPosition();
                local.z = p.z;
                rt->GetTransform().SetLocalPosition(local);
            },
            anchoredPosition, duration),
        r.GetGameObject());
}

}  // namespace Platform::Tweens
