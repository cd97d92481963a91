#include "platform/ui/PointerDispatch.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

// --- hit test ----------------------------------------------------------------------

namespace {

// The part of an element's matrix (rectangle units to window pixels) that the screen sees:
// the x and y of its four columns. Screen-space canvases project orthographically down the
// z axis, so a hit test needs nothing else, and carrying half a matrix down the tree halves
// the arithmetic of the walk. Each column is worked out in the order glm's full product
// takes, so the walk's pixels are the very ones ScreenRect and the renderer compute.
struct ScreenAxes {
    glm::vec2 c0, c1, c2, c3;

    static ScreenAxes Of(const glm::mat4& m) {
        return {glm::vec2(m[0]), glm::vec2(m[1]), glm::vec2(m[2]), glm::vec2(m[3])};
    }
    // this * v, as mat4 * vec4 adds its terms.
    glm::vec2 Apply(const glm::vec4& v) const {
        return (c0 * v.x + c1 * v.y) + (c2 * v.z + c3 * v.w);
    }
    // this * column, as mat4 * mat4 adds its terms.
    glm::vec2 Column(const glm::vec4& v) const {
        return c0 * v[0] + c1 * v[1] + c2 * v[2] + c3 * v[3];
    }

    // Where the screen point falls in the element's own units. False when the element is
    // seen edge-on.
    bool LocalPoint(glm::vec2 pixel, glm::vec2& out) const {
        const float det = c0.x * c1.y - c1.x * c0.y;
        if (std::abs(det) < 1e-12f)
            return false;
        const glm::vec2 rhs = pixel - c3;
        out = {(rhs.x * c1.y - c1.x * rhs.y) / det, (c0.x * rhs.y - rhs.x * c0.y) / det};
        return true;
    }
};

// The child's axes below its parent's: RectTransform::BelowParent, cut down to x and y.
ScreenAxes BelowParent(const ScreenAxes& parent, const GameObject& child, const RectTransform& rect,
                       glm::vec2 parentSize, glm::vec2 parentPivot) {
    const Transform& t = child.GetTransform();
    if (t.LocalRotation().w == 1.0f && t.LocalScale() == glm::vec3(1.0f)) {
        const glm::vec2 p = rect.LocalPivotPosition(parentSize, parentPivot) + rect.PendingMove(t);
        return {parent.c0, parent.c1, parent.c2,
                parent.Apply(glm::vec4(p, t.LocalPosition().z, 1.0f))};
    }
    const glm::mat4 local = rect.LocalMatrix(parentSize, parentPivot);
    return {parent.Column(local[0]), parent.Column(local[1]), parent.Column(local[2]),
            parent.Column(local[3])};
}

struct HitWalk {
    glm::vec2 pixel;

    GameObject* Visit(GameObject& o, const RectTransform& rect, const ScreenAxes& m, glm::vec2 size,
                      bool blocks) const {
        bool target = false, ownBlocks = true, ignoreParents = false;
        for (const CanvasGroup* g : rect.Groups()) {
            if (!g->IsActiveAndEnabled())
                continue;
            ownBlocks = ownBlocks && g->blocksRaycasts;
            ignoreParents = ignoreParents || g->ignoreParentGroups;
        }
        for (const Graphic* g : rect.Graphics())
            target = target || (g->raycastTarget && g->IsActiveAndEnabled());
        blocks = ignoreParents ? ownBlocks : blocks && ownBlocks;

        const auto& children = o.Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            GameObject& child = **it;
            if (!child.ActiveInHierarchy())
                continue;
            const RectTransform* childRect = RectTransform::Of(child);
            if (!childRect)
                continue;
            const ScreenAxes cm = BelowParent(m, child, *childRect, size, rect.pivot);
            if (GameObject* hit = Visit(child, *childRect, cm, childRect->SizeIn(size), blocks))
                return hit;
        }

        if (!target || !blocks)
            return nullptr;
        const glm::vec2 lo = -rect.pivot * size;
        const glm::vec2 hi = lo + size;
        // Most elements are far from the point: their screen bounds, a few multiplications,
        // turn them away before the divisions of the exact test. The bounds are widened
        // by more than rounding can move an edge, so they never turn away a hit.
        const glm::vec2 centre =
            m.c3 + m.c0 * ((lo.x + hi.x) * 0.5f) + m.c1 * ((lo.y + hi.y) * 0.5f);
        const glm::vec2 reach =
            glm::abs(m.c0) * ((hi.x - lo.x) * 0.5f) + glm::abs(m.c1) * ((hi.y - lo.y) * 0.5f);
        const glm::vec2 slack = (reach + glm::abs(centre)) * 1e-4f + 1e-3f;
        if (glm::any(glm::greaterThan(glm::abs(pixel - centre), reach + slack)))
            return nullptr;
        glm::vec2 local;
        if (!m.LocalPoint(pixel, local))
            return nullptr;
        if (local.x < lo.x || local.y < lo.y || local.x > hi.x || local.y > hi.y)
            return nullptr;
        return &o;
    }
};

}  // namespace

GameObject* HitTest(std::span<Canvas* const> frontToBack, glm::vec2 pixel) {
    const HitWalk walk{pixel};
    for (Canvas* canvas : frontToBack) {
        if (!canvas->IsScreenSpace() || !canvas->IsActiveAndEnabled())
            continue;
        const RectTransform* rect = canvas->Rect();
        if (!rect)
            continue;
        if (GameObject* hit =
                walk.Visit(canvas->GetGameObject(), *rect, ScreenAxes::Of(canvas->RootMatrix()),
                           canvas->RootSize(), true))
            return hit;
    }
    return nullptr;
}

bool IsHitTestable(UiSystem& ui, const RectTransform& rect) {
    const GameObject& o = rect.GetGameObject();
    if (!o.ActiveInHierarchy())
        return false;
    const Canvas* canvas = rect.RootCanvas();
    if (!canvas || !canvas->IsScreenSpace() || !canvas->IsActiveAndEnabled())
        return false;
    if (!CanvasGroup::InteractableOf(o))
        return false;
    if (const Selectable* s = o.GetComponent<Selectable>(); s && !s->IsInteractable())
        return false;
    const std::optional<PixelRect> r = rect.ScreenRect();
    if (!r)
        return false;
    const GameObject* hit = HitTest(ui.CanvasesFrontToBack(), r->Center());
    return hit && (hit == &o || hit->IsDescendantOf(&o));
}

// --- dispatch ----------------------------------------------------------------------

namespace {

template <typename H>
bool Takes(const GameObject& o) {
    for (const auto& c : o.Components()) {
        if (c->IsActiveAndEnabled() && !c->DestroyRequested() && dynamic_cast<H*>(c.get()))
            return true;
    }
    return false;
}

// The nearest object from `o` upwards with an active handler of kind H.
template <typename H>
GameObject* HandlerUp(GameObject* o) {
    for (; o; o = o->Parent()) {
        if (o->ActiveInHierarchy() && Takes<H>(*o))
            return o;
    }
    return nullptr;
}

// Calls `call` on every handler of kind H on `o`. The handlers are collected first and
// each is checked again just before its turn, so a handler that hides, disables or
// destroys objects (its own included) never makes the rest run on something gone.
template <typename H, typename F>
void Execute(GameObject* o, F&& call) {
    if (!o || !o->IsAlive())
        return;
    Ref<Component> targets[8];
    std::vector<Ref<Component>> more;
    std::size_t n = 0;
    for (const auto& c : o->Components()) {
        if (!c->IsActiveAndEnabled() || !dynamic_cast<H*>(c.get()))
            continue;
        if (n < std::size(targets))
            targets[n++] = c.get();
        else
            more.emplace_back(c.get());
    }
    auto run = [&](const Ref<Component>& r) {
        Component* c = r.Get();
        if (!c || !c->IsActiveAndEnabled() || c->DestroyRequested() ||
            c->GetGameObject().LeavingThisFrame())
            return;
        call(*dynamic_cast<H*>(c));
    };
    for (std::size_t i = 0; i < n; ++i)
        run(targets[i]);
    for (const auto& r : more)
        run(r);
}

}  // namespace

void PointerDispatcher::Locate(UiSystem& ui, glm::vec2 pixel) {
    GameObject* hit = HitTest(ui.CanvasesFrontToBack(), pixel);
    _data.delta = _located ? pixel - _data.position : glm::vec2(0.0f);
    _data.position = pixel;
    _data.pointerCurrentRaycast = hit;
    _located = true;
    Hover(hit);
}

void PointerDispatcher::Hover(GameObject* hit) {
    GameObject* entered = _hovered.empty() ? nullptr : _hovered.front().Get();
    if (hit == entered && (!_hovered.empty() || !hit))
        return;
    // The nearest ancestor the old and the new chains share stays entered.
    GameObject* common = nullptr;
    for (GameObject* o = hit; o && !common; o = o->Parent()) {
        for (const auto& h : _hovered) {
            if (h.Get() == o) {
                common = o;
                break;
            }
        }
    }
    const std::vector<Ref<GameObject>> old = std::move(_hovered);
    _hovered.clear();
    for (GameObject* o = hit; o; o = o->Parent())
        _hovered.emplace_back(o);
    _data.pointerEnter = hit;

    for (const auto& h : old) {
        GameObject* o = h.Get();
        if (o == common && o)
            break;
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(_data); });
    }
    for (GameObject* o = hit; o && o != common; o = o->Parent())
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(_data); });
}

void PointerDispatcher::Drag() {
    if (!_pressed)
        return;
    GameObject* drag = _data.pointerDrag.Get();
    if (!drag)
        return;
    if (!_data.dragging) {
        if (glm::length(_data.position - _data.pressPosition) < kDragThreshold)
            return;
        _data.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& x) { x.OnBeginDrag(_data); });
        if (GameObject* press = _data.pointerPress.Get(); press != drag) {
            // The drag takes the pointer from the pressed element: it is let go, unclicked.
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& x) { x.OnPointerUp(_data); });
            _data.eligibleForClick = false;
            _data.pointerPress.Reset();
        }
    }
    if (_data.delta != glm::vec2(0.0f))
        Execute<IDragHandler>(_data.pointerDrag.Get(), [&](IDragHandler& x) { x.OnDrag(_data); });
}

void PointerDispatcher::Move(UiSystem& ui, glm::vec2 pixel) {
    Locate(ui, pixel);
    Drag();
}

void PointerDispatcher::Press(UiSystem& ui, glm::vec2 pixel) {
    if (_pressed)
        Release(ui, pixel);  // a release we never saw
    Locate(ui, pixel);
    GameObject* hit = _data.pointerCurrentRaycast.Get();
    _data.pressPosition = pixel;
    _data.delta = glm::vec2(0.0f);
    _data.dragging = false;
    _data.eligibleForClick = true;
    _data.rawPointerPress = hit;
    _pressed = true;

    GameObject* target = HandlerUp<IPointerDownHandler>(hit);
    if (target)
        Execute<IPointerDownHandler>(target,
                                     [&](IPointerDownHandler& x) { x.OnPointerDown(_data); });
    else
        target = HandlerUp<IPointerClickHandler>(hit);
    _data.pointerPress = target;
    // Looked up after the down notification, which may have changed the tree.
    _data.pointerDrag = HandlerUp<IDragHandler>(_data.pointerCurrentRaycast.Get());
}

void PointerDispatcher::Release(UiSystem& ui, glm::vec2 pixel) {
    Locate(ui, pixel);
    if (!_pressed)
        return;
    _pressed = false;
    GameObject* press = _data.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& x) { x.OnPointerUp(_data); });
    press = _data.pointerPress.Get();
    GameObject* over = HandlerUp<IPointerClickHandler>(_data.pointerCurrentRaycast.Get());
    if (press && press == over && _data.eligibleForClick)
        Execute<IPointerClickHandler>(press,
                                      [&](IPointerClickHandler& x) { x.OnPointerClick(_data); });
    if (_data.dragging)
        Execute<IEndDragHandler>(_data.pointerDrag.Get(),
                                 [&](IEndDragHandler& x) { x.OnEndDrag(_data); });
    _data.dragging = false;
    _data.eligibleForClick = false;
    _data.pointerPress.Reset();
    _data.rawPointerPress.Reset();
    _data.pointerDrag.Reset();
}

void PointerDispatcher::Process(UiSystem& ui, const Input& input) {
    if (!input.PointerSeen())
        return;
    const glm::vec2 at = input.PointerPosition();
    Move(ui, at);
    const bool down = input.PointerDown(), up = input.PointerUp();
    if (down && up) {
        // Both in one frame: held now means it was let go and pressed again.
        if (input.PointerHeld()) {
            Release(ui, at);
            Press(ui, at);
        } else {
            Press(ui, at);
            Release(ui, at);
        }
    } else if (down) {
        Press(ui, at);
    } else if (up) {
        Release(ui, at);
    }
}

}  // namespace Platform
