#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/ui/Canvas.h"

namespace Platform {

void UiSystem::Register(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end())
        _canvases.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(_canvases, &canvas);
}

const std::vector<Canvas*>& UiSystem::CanvasesFrontToBack() {
    // A canvas may have moved below another canvas since it registered, and sorting
    // orders are plain fields: both are cheap to check, so the order is rebuilt each time.
    _ordered.clear();
    for (Canvas* c : _canvases) {
        if (c->IsRootCanvas())
            _ordered.push_back(c);
    }
    std::stable_sort(_ordered.begin(), _ordered.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder)
            return a->sortingOrder > b->sortingOrder;
        return a->EnableOrder() > b->EnableOrder();
    });
    return _ordered;
}

void UiSystem::LayoutAll() {
    for (Canvas* c : CanvasesFrontToBack())
        c->Layout();
}

}  // namespace Platform
