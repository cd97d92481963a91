/*
 * Eases a pointer image toward the input position each frame and stamps a ring on each press. The
 * rings form a pool used in turn: MarkTap takes the next one, cancels what it was still playing
 * and starts it afresh, so quick taps can show several rings at once. Ring tweens run in real time
 * and are stopped when the component is disabled.
 */
#include "ui/creative/CreativePointer.h"

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace Tessel::Modules::CreativeSystem {

namespace {

// A ring has a scale tween on its object and a colour tween on its image, so both are named as
// targets.
void StopRing(Platform::TweenEngine& tweens, Platform::Image& ring) {
    tweens.Kill(&ring.GetGameObject());
    tweens.Kill(&ring);
}

}  // namespace

void CreativePointer::Update() {
    auto& input = Platform::Engine::Input();
    // The fixed physics step, not the frame time: the pointer moves the same per frame
    // whatever the frame rate and the game's time scale.
    const float s = Platform::Engine::Clock().FixedDeltaTime();
    const glm::vec2 at = input.PointerPosition();

    if (pointer) {
        if (showOnlyWhenHold) {
            const float target = input.PointerHeld() ? 1.0f : 0.0f;
            // Covers a fixed share of the remaining distance per frame. With a step of 0.02 and
            // fadeSpeed 20 the share is 0.4, so a held pointer goes 0, 0.4, 0.64. The clamp keeps
            // high speeds from overshooting.
            pointer->alpha += (target - pointer->alpha) * std::clamp(s * fadeSpeed, 0.0f, 1.0f);
        }
        if (auto* rect = Platform::RectTransform::Of(pointer->GetGameObject())) {
            const float t = std::clamp(moveSpeed * s, 0.0f, 1.0f);
            const glm::vec2 target(at.x * axis.x + offset.x, at.y * axis.y + offset.y);
            // The screen position may be unavailable; the pointer then stays where it is for this
            // frame.
            if (auto position = rect->ScreenPosition())
                rect->SetScreenPosition(*position + (target - *position) * t);
            auto& transform = rect->GetTransform();
            glm::vec3 local = transform.LocalPosition();
            // Depth eases to zero by the same share, and a pointer already at zero is not written
            // to.
            if (local.z != 0.0f) {
                local.z -= local.z * t;
                transform.SetLocalPosition(local);
            }
        }
    }

    if (showClicks && input.PointerDown())
        MarkTap(at);
}

void CreativePointer::MarkTap(glm::vec2 position) {
    if (clicks.empty()) {
        // Warns once per component, not on each tap.
        if (!_warnedNoClicks) {
            _warnedNoClicks = true;
            Platform::Log::Warning(
                "CreativePointer on {} shows clicks but has no click images: "
                "taps are not marked",
                GetGameObject().Name());
        }
        return;
    }
    // The list is public and may have shrunk since the last tap, so the stored index is checked
    // before use.
    if (_clickIndex < 0 || _clickIndex >= static_cast<int>(clicks.size()))
        _clickIndex = 0;
    Platform::Image* ring = clicks[_clickIndex].Get();
    // Moves on before the slot is checked, so an empty slot costs one tap and does not block the
    // rotation. With three slots, 2 is followed by 0.
    _clickIndex = (_clickIndex + 1) % static_cast<int>(clicks.size());
    if (!ring)
        return;  // an empty slot (or a ring destroyed) marks nothing

    auto& tweens = Platform::Engine::Tweens();
    ring->GetGameObject().SetActive(true);
    // The ring may still be animating from an earlier tap; its old tweens would compete with the
    // new ones for scale and colour.
    StopRing(tweens, *ring);
    if (auto* rect = Platform::RectTransform::Of(ring->GetGameObject()))
        rect->SetScreenPosition(position);
    Platform::Tweens::Scale(ring->GetTransform(), glm::vec3(clickMaxScale), 1.0f)
        ->From(glm::vec3(0.0f))
        ->SetUpdate(true);
    // Starts from white and takes half as long as the growth. The ring stays active afterwards, so
    // the alpha of fadeOutColor decides whether it disappears.
    Platform::Tweens::Color(*ring, fadeOutColor, 0.5f)->From(glm::vec4(1.0f))->SetUpdate(true);
}

void CreativePointer::OnDisable() {
    auto& tweens = Platform::Engine::Tweens();
    for (const auto& ring : clicks) {
        if (ring)
            StopRing(tweens, *ring);
    }
}

void CreativePointer::Describe(Platform::TypeBuilder<CreativePointer>& t) {
    t.Field("showOnlyWhenHold", &CreativePointer::showOnlyWhenHold)
        .Field("fadeSpeed", &CreativePointer::fadeSpeed)
        .Field("moveSpeed", &CreativePointer::moveSpeed)
        .Field("pointer", &CreativePointer::pointer)
        .Field("showClicks", &CreativePointer::showClicks)
        .Field("clicks", &CreativePointer::clicks)
        .Field("fadeOutColor", &CreativePointer::fadeOutColor)
        .Field("clickMaxScale", &CreativePointer::clickMaxScale)
        .Field("axis", &CreativePointer::axis)
        .Field("offset", &CreativePointer::offset);
}

}  // namespace Tessel::Modules::CreativeSystem
