#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <typeinfo>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/data/FieldCodec.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace Platform {

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot);
}

RectTransform* RectTransform::Of(const GameObject& object) {
    for (const auto& c : object.Components()) {
        // The class is final, so its exact type is the whole test. A component still
        // listed but no longer alive is always one being destroyed (its teardown marks it
        // so first): only those need their life token read, which hit tests of large
        // canvases would otherwise fetch for every element.
        if (typeid(*c) == typeid(RectTransform) && (!c->DestroyRequested() || c->IsAlive()))
            return static_cast<RectTransform*>(c.get());
    }
    return nullptr;
}

void RectTransform::OnEnable() {
    // Components enabled before this one have already told nobody; later ones will tell.
    _graphics.clear();
    _groups.clear();
    for (const auto& c : GetGameObject().Components()) {
        if (!c->Enabled() || !IsLiveComponent(*c))
            continue;
        if (const auto* g = dynamic_cast<const Graphic*>(c.get()))
            Attach(_graphics, g);
        else if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get()))
            Attach(_groups, group);
    }
}

void RectTransform::OnDisable() {
    _graphics.clear();
    _groups.clear();
}

const RectTransform* RectTransform::ParentRect() const {
    const GameObject* parent = GetGameObject().Parent();
    return parent ? Of(*parent) : nullptr;
}

glm::vec2 RectTransform::Size() const {
    if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        return canvas->RootSize();
    const RectTransform* parentRect = ParentRect();
    if (!parentRect)
        return sizeDelta;
    return SizeIn(parentRect->Size());
}

void RectTransform::SetSize(glm::vec2 size) {
    sizeDelta += size - Size();
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (const RectTransform* r = this; r; r = r->ParentRect()) {
        if (Canvas* c = r->GetComponent<Canvas>())
            found = c;
    }
    return found;
}

glm::vec2 RectTransform::PendingMove() const {
    return PendingMove(GetTransform());
}

glm::mat4 RectTransform::LocalMatrix(glm::vec2 parentSize, glm::vec2 parentPivot) const {
    const Transform& t = GetTransform();
    const glm::vec2 p = LocalPivotPosition(parentSize, parentPivot) + PendingMove();
    // translate * rotate * scale, written out: the hit test builds one per element.
    const glm::mat3 r = glm::mat3_cast(t.LocalRotation());
    const glm::vec3& s = t.LocalScale();
    return glm::mat4(glm::vec4(r[0] * s.x, 0.0f), glm::vec4(r[1] * s.y, 0.0f),
                     glm::vec4(r[2] * s.z, 0.0f), glm::vec4(p, t.LocalPosition().z, 1.0f));
}

glm::mat4 RectTransform::BelowParent(const glm::mat4& parent, glm::vec2 parentSize,
                                     glm::vec2 parentPivot) const {
    const Transform& t = GetTransform();
    const glm::quat& q = t.LocalRotation();
    if (q.w == 1.0f && t.LocalScale() == glm::vec3(1.0f)) {
        const glm::vec2 p = LocalPivotPosition(parentSize, parentPivot) + PendingMove();
        glm::mat4 m = parent;
        m[3] = parent * glm::vec4(p, t.LocalPosition().z, 1.0f);
        return m;
    }
    return parent * LocalMatrix(parentSize, parentPivot);
}

void RectTransform::SyncTransform(glm::vec2 parentSize, glm::vec2 parentPivot) {
    anchoredPosition += PendingMove();
    Transform& t = GetTransform();
    const glm::vec2 p = LocalPivotPosition(parentSize, parentPivot);
    t.SetLocalPosition(glm::vec3(p, t.LocalPosition().z));
    _written = p;
    _hasWritten = true;
}

std::optional<glm::mat4> RectTransform::ToCanvasOutput() const {
    if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        return canvas->RootMatrix();
    const RectTransform* parentRect = ParentRect();
    if (!parentRect)
        return std::nullopt;
    std::optional<glm::mat4> parent = parentRect->ToCanvasOutput();
    if (!parent)
        return std::nullopt;
    return BelowParent(*parent, parentRect->Size(), parentRect->pivot);
}

std::optional<std::array<glm::vec3, 4>> RectTransform::Corners() const {
    std::optional<glm::mat4> m = ToCanvasOutput();
    if (!m)
        return std::nullopt;
    const glm::vec2 lo = LocalMin();
    const glm::vec2 hi = lo + Size();
    auto at = [&](float x, float y) { return glm::vec3(*m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return std::array<glm::vec3, 4>{at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
}

std::optional<PixelRect> RectTransform::ScreenRect() const {
    const Canvas* canvas = RootCanvas();
    if (!canvas || !canvas->IsScreenSpace())
        return std::nullopt;
    auto corners = Corners();
    if (!corners)
        return std::nullopt;
    glm::vec2 lo((*corners)[0]), hi((*corners)[0]);
    for (const glm::vec3& c : *corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return PixelRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<glm::vec2> RectTransform::ScreenPosition() const {
    const Canvas* canvas = RootCanvas();
    if (!canvas || !canvas->IsScreenSpace())
        return std::nullopt;
    std::optional<glm::mat4> m = ToCanvasOutput();
    if (!m)
        return std::nullopt;
    return glm::vec2((*m)[3]);
}

void RectTransform::SetScreenPosition(glm::vec2 pixel) {
    const Canvas* canvas = RootCanvas();
    if (!canvas || !canvas->IsScreenSpace())
        return;
    if (const Canvas* own = GetComponent<Canvas>(); own && own->IsRootCanvas())
        return;  // the canvas root covers the window; it does not move
    const RectTransform* parentRect = ParentRect();
    std::optional<glm::mat4> parent = parentRect->ToCanvasOutput();
    if (!parent)
        return;
    // The pixel in the parent's rectangle units, on the plane the element lies in (z of
    // the element's local position): solve parent * (x, y, z, 1) = (pixel, any) for x, y.
    const glm::mat4& m = *parent;
    const float z = GetTransform().LocalPosition().z;
    const glm::vec2 rhs = pixel - glm::vec2(m[3]) - glm::vec2(m[2]) * z;
    const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    if (std::abs(det) < 1e-12f)
        return;  // the parent is seen edge-on: no point of it is at that pixel
    const glm::vec2 local{(rhs.x * m[1][1] - m[1][0] * rhs.y) / det,
                          (m[0][0] * rhs.y - rhs.x * m[0][1]) / det};
    const glm::vec2 now = LocalPivotPosition(parentRect->Size(), parentRect->pivot) + PendingMove();
    anchoredPosition += local - now;
}

}  // namespace Platform
