/*
 * Turns the attacker's charge ratio into what the panel shows. Update polls the attacker and
 * switches the gauge and the caution sign, while LateUpdate handles the rotation on its own.
 * Update stops touching the elements once the enemy is dead, so OnDie has to hide whatever was
 * showing at that moment.
 */
#include "enemies/EnemyCanvas.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyAttacker.h"
#include "platform/camera/Camera.h"
#include "platform/data/FieldCodec.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Image.h"

namespace Corvane::EnemySystem {

namespace {

// Update calls this every frame, so SetActive is reached only when the state really changes; an
// empty ref is ignored.
void Show(const Platform::Ref<Platform::Image>& image, bool on) {
    if (Platform::Image* i = image.Get(); i && i->GetGameObject().ActiveSelf() != on)
        i->GetGameObject().SetActive(on);
}

}  // namespace

void EnemyCanvas::Describe(Platform::TypeBuilder<EnemyCanvas>& t) {
    t.Field("caution", &EnemyCanvas::caution)
        .Field("fillImageContainer", &EnemyCanvas::fillImageContainer)
        .Field("fillImage", &EnemyCanvas::fillImage)
        .Field("attacker", &EnemyCanvas::attacker)
        .Field("enemy", &EnemyCanvas::enemy)
        .Operation("OnDie", &EnemyCanvas::OnDie);
}

void EnemyCanvas::Awake() {
    _camera.Reset(Platform::Camera::Main(Services()));
    // The fill shows a share of its rectangle; content cannot name an image's kind (its
    // "type" key names the component), so the panel makes it a filled one.
    if (Platform::Image* fill = fillImage.Get())
        fill->type = Platform::ImageType::Filled;
}

void EnemyCanvas::Update() {
    const Enemy* e = enemy.Get();
    if (!e || !e->IsAlive())
        return;
    const EnemyAttacker* a = attacker.Get();
    if (a && a->IsInRange()) {
        const float r = a->GetShootTimerRatio();
        const bool late = r >= kCautionFromRatio;
        Show(fillImageContainer, !late);
        // Stretches the range from 0.65 to 1 over the whole fill: a ratio of 0.65 gives 0, 0.825
        // gives 0.5 and 1 gives 1.
        if (Platform::Image* fill = fillImage.Get())
            fill->fillAmount = late ? (r - kCautionFromRatio) / (1.0f - kCautionFromRatio) : 0.0f;
        Show(caution, late);
    } else {
        Show(fillImageContainer, false);
        Show(caution, false);
    }
}

void EnemyCanvas::LateUpdate() {
    // Looks again when Awake found no main camera or the stored one is gone.
    if (!_camera)
        _camera.Reset(Platform::Camera::Main(Services()));
    const Platform::Camera* cam = _camera.Get();
    if (!cam)
        return;
    // Points from the camera to the panel, so the panel looks the same way as the viewer. When the
    // two positions coincide there is no direction, and the last rotation stays.
    const glm::vec3 away = GetTransform().Position() - cam->GetTransform().Position();
    if (glm::length(away) > 1e-5f)
        GetTransform().SetRotation(Platform::Math::LookRotation(away));
}

void EnemyCanvas::OnDie() {
    Show(fillImageContainer, false);
    Show(caution, false);
}

}  // namespace Corvane::EnemySystem
