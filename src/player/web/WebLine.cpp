/*
 * Draws a web strand by moving the far end of a two-point line from the hand to the target, and in
 * the full version leaves a splat there. The longer Shoot starts the strand and its completion
 * calls Splat, which fades the line and then shows, places and fades the splat. One line and one
 * splat serve every shot, so running tweens are killed by target before reuse. The callbacks run
 * later and hold Refs, which they test before touching an object.
 */
#include "player/web/WebLine.h"

#include "game/Utility.h"
#include "platform/data/FieldCodec.h"
#include "platform/math/MathUtil.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tween/Tweens.h"

namespace Corvane::Player {

namespace {

// Clears alpha alone, so a fade keeps its hue instead of darkening.
glm::vec4 Transparent(glm::vec4 c) {
    c.a = 0.0f;
    return c;
}

}  // namespace

void WebLine::Describe(Platform::TypeBuilder<WebLine>& t) {
    t.Field("lineRenderer", &WebLine::lineRenderer)
        .Field("web", &WebLine::web)
        .Field("webMesh", &WebLine::webMesh);
}

// Strand only, with no splat or fade. The result is null without a line renderer, so callers must
// test it before chaining on it.
Platform::TweenHandle WebLine::Shoot(const glm::vec3& from, const glm::vec3& to,
                                     float throwDuration) {
    Platform::LineRenderer* line = lineRenderer.Get();
    if (!line)
        return nullptr;
    line->SetPosition(0, from);
    line->SetPosition(1, from);
    return Core::Utility::DoLinePos(*line, 1, from, to, throwDuration)
        ->SetEase(Platform::Ease::InOutSine);
}

void WebLine::Shoot(const glm::vec3& from, const glm::vec3& to, float throwDuration,
                    float removeDuration, const glm::vec4& mainColor,
                    const Core::AimResult& aimResult) {
    Platform::LineRenderer* line = lineRenderer.Get();
    if (!line)
        return;
    line->startColor = mainColor;
    line->endColor = mainColor;
    line->SetPosition(0, from);
    line->SetPosition(1, from);
    auto& tweens = Services().Get<Platform::TweenEngine>();
    // A fade from the previous shot is targeted at this line and would otherwise go on making the
    // new strand transparent.
    tweens.Kill(line);
    Platform::Ref<WebLine> self(this);
    Core::AimResult result = aimResult;
    // With a 0.3 s throw and a 2 s removal the strand arrives at 0.3 s and has faded out at 2.3 s.
    // The lambda holds copies, because the caller's references may be gone by then.
    Core::Utility::DoLinePos(*line, 1, from, to, throwDuration)
        ->SetEase(Platform::Ease::InOutSine)
        ->OnComplete([self, from, to, removeDuration, mainColor, result] {
            if (self)
                self->Splat(from, to, removeDuration, mainColor, result);
        });
}

void WebLine::Splat(const glm::vec3& from, const glm::vec3& to, float removeDuration,
                    const glm::vec4& mainColor, const Core::AimResult& aimResult) {
    auto& tweens = Services().Get<Platform::TweenEngine>();
    Platform::Ref<Platform::LineRenderer> line = lineRenderer;
    if (line) {
        Platform::Tweens::To<glm::vec4>(
            tweens, [line] { return line ? line->startColor : glm::vec4(0.0f); },
            [line](const glm::vec4& c) {
                if (line) {
                    line->startColor = c;
                    line->endColor = c;
                }
            },
            Transparent(mainColor), removeDuration)
            ->From(mainColor)
            ->SetTarget(line.Get());
    }

    Platform::SpriteRenderer* sprite = web.Get();
    if (!sprite)
        return;
    Platform::GameObject& splat = sprite->GetGameObject();
    Platform::Material* meshMaterial = webMesh ? &webMesh->GetMaterial() : nullptr;
    tweens.Kill(sprite);
    tweens.Kill(&splat);
    // The last splat's fade may still be waiting out its delay and would dim the new one.
    if (meshMaterial)
        tweens.Kill(meshMaterial);

    // Without a parent the splat stays on the target while the hero moves on.
    splat.SetParent(nullptr, true);
    splat.SetActive(true);
    Platform::Tweens::Scale(splat.GetTransform(), 1.0f, kSplatGrowDuration)->From(glm::vec3(0.0f));

    // The target may be gone by the time the line arrives (a collected bill): the splat
    // then sits where the aim hit.
    glm::vec3 at = aimResult.Hit.point;
    if (Core::IAimTarget* target = aimResult.AimTarget.Get())
        at = target->GetInteractPoint(aimResult.Hit.point);
    splat.GetTransform().SetPosition(at + aimResult.Hit.normal * kSplatLift);
    const glm::vec3 d = to - from;
    // A shot of zero length has no direction to normalize, so the splat keeps its last rotation.
    if (glm::length(d) > 1e-5f)
        splat.GetTransform().SetRotation(Platform::Math::LookRotation(glm::normalize(d)));

    sprite->color = mainColor;
    if (!meshMaterial)
        return;
    meshMaterial->color = mainColor;
    Platform::Ref<Platform::MeshRenderer> mesh = webMesh;
    Platform::Ref<WebLine> self(this);
    Platform::Ref<Platform::GameObject> splatRef(&splat);
    // The fade starts after kSplatFadeDelay, so the mesh is gone at that delay plus
    // removeDuration. Only then does the splat go back under this object, ready for the next shot.
    Platform::Tweens::To<glm::vec4>(
        tweens, [mesh] { return mesh ? mesh->GetMaterial().color : glm::vec4(0.0f); },
        [mesh](const glm::vec4& c) {
            if (mesh)
                mesh->GetMaterial().color = c;
        },
        Transparent(mainColor), removeDuration)
        ->SetDelay(kSplatFadeDelay)
        ->SetTarget(meshMaterial)
        ->OnComplete([self, splatRef] {
            if (self && splatRef)
                splatRef->SetParent(&self->GetGameObject(), true);
        });
}

}  // namespace Corvane::Player
