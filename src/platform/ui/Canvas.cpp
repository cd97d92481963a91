/*
 * Turns a canvas's settings and the window size into a root size, pivot, scale and matrix, then
 * lays out the rectangles below it. Layout() first writes the root Transform of a screen-space
 * canvas, then walks the tree from parent to child and hands each rectangle's size down. A
 * world-space canvas keeps the Transform it was given. Enabling a canvas takes an order number
 * from UiSystem and registers it there; disabling unregisters it.
 */
#include "platform/ui/Canvas.h"
#include "platform/display/Screen.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/data/FieldCodec.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

glm::vec2 Canvas::ScreenSize() const {
    const GameObject& o = GetGameObject();
    // A dormant object is not asked for its services; SizeOf gets null instead.
    return Screen::SizeOf(o.IsDormant() ? nullptr : o.Services().Find<Screen>());
}

float Canvas::ScaleFactor() const {
    if (!IsScreenSpace())
        return 1.0f;
    const glm::vec2 screen = ScreenSize();
    // At least 1 on each axis, so a zero or negative reference cannot spoil the divisions and
    // logarithms below.
    const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logW = std::log2(screen.x / ref.x);
    const float logH = std::log2(screen.y / ref.y);
    // A 1440 x 1280 window against 720 x 1280 gives logs 1 and 0: match 0 yields 2, match 1 yields
    // 1, and 0.5 yields about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

bool Canvas::IsRootCanvas() const {
    for (const GameObject* p = GetGameObject().Parent(); p; p = p->Parent()) {
        // An ancestor without a rectangle ends the search, so a canvas above such a gap does not
        // stop this one from being a root.
        if (!p->GetComponent<RectTransform>())
            return true;
        if (p->GetComponent<Canvas>())
            return false;
    }
    return true;
}

RectTransform* Canvas::Rect() const {
    return GetComponent<RectTransform>();
}

glm::vec2 Canvas::RootSize() const {
    // Pixels divided by the scale are canvas units: 1440 x 2560 at scale 2 is 720 x 1280.
    if (IsScreenSpace())
        return ScreenSize() / ScaleFactor();
    const RectTransform* r = Rect();
    return r ? r->sizeDelta : glm::vec2(100.0f);
}

glm::vec2 Canvas::RootPivot() const {
    const RectTransform* r = Rect();
    return r ? r->pivot : glm::vec2(0.5f);
}

glm::mat4 Canvas::RootMatrix() const {
    if (!IsScreenSpace())
        return GetTransform().LocalToWorldMatrix();
    const float s = ScaleFactor();
    // The pivot is a fraction of the window, so 0.5, 0.5 puts the origin at its centre. Points are
    // scaled first and then moved there.
    const glm::vec2 at = RootPivot() * ScreenSize();
    return glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(at, 0.0f)), glm::vec3(s, s, 1.0f));
}

namespace {

// Top-down: a layout group places its children before they place theirs, so stretched
// grandchildren see their parents' final sizes.
void LayoutTree(GameObject& object, const RectTransform& rect, glm::vec2 size) {
    if (!object.ActiveInHierarchy())
        return;
    for (const auto& c : object.Components()) {
        if (!c->IsActiveAndEnabled())
            continue;
        if (auto* group = dynamic_cast<HorizontalLayoutGroup*>(c.get())) {
            group->Layout();
        } else if (auto* selectable = dynamic_cast<Selectable*>(c.get())) {
            if (auto* slider = dynamic_cast<Slider*>(selectable))
                slider->UpdateVisuals();
            selectable->RefreshTint();
        }
    }
    for (const auto& child : object.Children()) {
        RectTransform* childRect = child->GetComponent<RectTransform>();
        // A child without a rectangle is skipped together with everything beneath it.
        if (!childRect)
            continue;
        // The size and pivot passed here are the parent's. The child's size, resolved against
        // them, becomes the parent size one level down.
        childRect->SyncTransform(size, rect.pivot);
        LayoutTree(*child, *childRect, childRect->SizeIn(size));
    }
}

}  // namespace

void Canvas::Layout() {
    RectTransform* rect = Rect();
    if (!rect)
        return;
    if (IsScreenSpace()) {
        // The canvas root covers the window whatever the hierarchy above it says.
        Transform& t = GetTransform();
        const glm::mat4 m = RootMatrix();
        // Column 3 of the matrix is its translation.
        t.SetPosition(glm::vec3(m[3]));
        t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        const Transform* parent = t.Parent();
        const glm::vec3 above = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // Dividing by the scale above cancels it: under a parent scaled by 2, a factor of 3 needs
        // a local scale of 1.5. The floor keeps a zero scale from dividing by zero.
        t.SetLocalScale(glm::vec3(ScaleFactor()) / glm::max(above, glm::vec3(1e-6f)));
    }
    LayoutTree(GetGameObject(), *rect, RootSize());
}

void Canvas::OnEnable() {
    if (UiSystem* ui = GetGameObject().Services().Find<UiSystem>()) {
        // Taken anew at each enable, so a canvas switched off and on again moves in front of its
        // equals.
        _enableOrder = ui->NextEnableOrder();
        ui->Register(*this);
    }
}

void Canvas::OnDisable() {
    if (UiSystem* ui = GetGameObject().Services().Find<UiSystem>())
        ui->Unregister(*this);
}

}  // namespace Platform
