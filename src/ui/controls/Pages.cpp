/*
 * Connects drag events to the PageStrip arithmetic. The drag handlers only choose a target; Update
 * moves the strip toward it, during a drag as well, so the strip trails the pointer instead of
 * jumping. Without a RectTransform on the object, Update and the drag handlers do nothing.
 */
#include "ui/controls/Pages.h"

#include "platform/data/FieldCodec.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/time/Clock.h"
#include "platform/ui/RectTransform.h"
#include "ui/controls/PageStrip.h"

namespace Tessel::UI {

float Pages::GetXPosBasedOnPage(int page) const {
    return PageStrip::XOfPage(pageWidth, page);
}

void Pages::Awake() {
    _rectTransform = GetComponent<Platform::RectTransform>();
    // Page 1; the strip glides there from wherever it was placed.
    _newPos = {-0.5f * pageWidth, 0.0f};
}

void Pages::Update() {
    // The velocity member carries the speed from one frame to the next, so a changed target bends
    // the motion instead of restarting it.
    if (_rectTransform)
        PageStrip::Follow(*_rectTransform, _newPos, _smoothVelocity, smooth,
                          Services().Get<Platform::Clock>().UnscaledDeltaTime());
}

void Pages::OnBeginDrag(Platform::PointerEventData&) {
    // Taken from where the strip is now, not from its target, so a strip caught in mid-glide is
    // dragged from that spot. OnDrag and OnEndDrag both measure from this value.
    if (_rectTransform)
        _startPos = _rectTransform->anchoredPosition;
}

void Pages::OnDrag(Platform::PointerEventData& e) {
    if (_rectTransform)
        _newPos = PageStrip::DragTarget(_startPos, PageStrip::DragDistance(*_rectTransform, e),
                                        pageWidth, pagesCount);
}

void Pages::OnEndDrag(Platform::PointerEventData& e) {
    if (_rectTransform)
        _newPos = PageStrip::SnapTarget(_startPos, PageStrip::DragDistance(*_rectTransform, e),
                                        pageWidth, pagesCount);
}

void Pages::Describe(Platform::TypeBuilder<Pages>& t) {
    t.Field("pagesCount", &Pages::pagesCount)
        .Field("pageWidth", &Pages::pageWidth)
        .Field("smooth", &Pages::smooth);
}

}  // namespace Tessel::UI
