/*
 * Spreads items over pages copied from a template and slides the strip of pages sideways. Items
 * are added one by one, and a new page is made when the current one is full. Paging and dragging
 * only set a target position, which Update follows in unscaled time; a forced page change also
 * moves the strip at once. Page width and starting position are measured once, before the first
 * item is placed.
 */
#include "ui/pageslayout/PagesLayoutGroup.h"

#include <algorithm>

#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/time/Clock.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/controls/PageStrip.h"
#include "ui/pageslayout/Page.h"

namespace Tessel::UI::PagesLayout {

void PagesLayoutGroup::Awake() {
    EnsureSetUp();
}

// Runs from Awake or from the first item added, whichever comes first. The flag keeps a later
// Awake from moving the strip back to page 1 after a page has been chosen.
void PagesLayoutGroup::EnsureSetUp() {
    if (_setUp)
        return;
    _setUp = true;
    _rectTransform = GetComponent<Platform::RectTransform>();
    float templateWidth = 0.0f;
    if (pagePrefab) {
        if (auto* rect = Platform::RectTransform::Of(pagePrefab->GetGameObject()))
            templateWidth = rect->Width();
        pagePrefab->GetGameObject().SetActive(false);
    } else {
        Platform::Log::Warning("PagesLayoutGroup on {} has no page template",
                               GetGameObject().Name());
    }
    float spacing = 0.0f;
    if (auto* layout = GetComponent<Platform::HorizontalLayoutGroup>())
        spacing = layout->spacing;
    // The distance from one page to the next: a template 760 wide with a spacing of 40 gives 800,
    // and page 1 then rests at -400.
    _pageWidth = templateWidth + spacing;
    _newPos = {-0.5f * _pageWidth, 0.0f};
    if (_rectTransform)
        _rectTransform->anchoredPosition = _newPos;
}

int PagesLayoutGroup::Capacity() const {
    // At least 1, because the page arithmetic divides by it.
    return std::max(maxItemsInPage, 1);
}

void PagesLayoutGroup::Update() {
    if (_rectTransform)
        PageStrip::Follow(*_rectTransform, _newPos, _smoothVelocity, smooth,
                          Services().Get<Platform::Clock>().UnscaledDeltaTime());
}

void PagesLayoutGroup::AddItem(Platform::GameObject* item) {
    EnsureSetUp();
    // Added before the page is looked up, since GetCurrentPage works from a count that includes
    // this item.
    _allItems.emplace_back(item);
    if (Page* page = GetCurrentPage())
        page->AddItem(item);
}

Page* PagesLayoutGroup::GetCurrentPage() {
    EnsureSetUp();
    // With no item yet the first page receives the next one.
    const int items = static_cast<int>(_allItems.size());
    // With nine a page, the ninth item gives 8 / 9 = 0, the first page, and the tenth gives 9 / 9
    // = 1, which is created if it does not exist yet.
    const int k = items > 0 ? (items - 1) / Capacity() : 0;
    if (k < static_cast<int>(_allPages.size()))
        return _allPages[static_cast<std::size_t>(k)].Get();
    if (!pagePrefab)
        return nullptr;
    const Platform::GameObject& original = pagePrefab->GetGameObject();
    Platform::GameObject& copy = Platform::Instantiate(original, original.Parent());
    // The template was switched off during setup, so its copy has to be switched on.
    copy.SetActive(true);
    Page* page = copy.GetComponent<Page>();
    _allPages.emplace_back(page);
    return page;
}

float PagesLayoutGroup::GetXPosBasedOnPage(int page) const {
    return PageStrip::XOfPage(_pageWidth, page);
}

void PagesLayoutGroup::SetPage(int index, bool force) {
    // Pages count from 1, and anything lower is taken as page 1. With a page width of 800, page 1
    // is at -400, page 2 at -1200 and page 3 at -2000.
    const float x = -0.5f * _pageWidth - _pageWidth * static_cast<float>(index < 2 ? 0 : index - 1);
    _newPos = {x, 0.0f};
    if (force && _rectTransform)
        _rectTransform->anchoredPosition = _newPos;
}

void PagesLayoutGroup::SetPageTo(Platform::GameObject* item, bool force) {
    const auto it = std::find_if(_allItems.begin(), _allItems.end(),
                                 [&](const auto& ref) { return ref.Get() == item; });
    // The null test matters even after a match, because the entry of a destroyed item also
    // compares equal to null.
    if (!item || it == _allItems.end())
        return;
    // The page that holds the item: positions 0..8 are on page 1, 9..17 on page 2 (with
    // nine a page).
    const int position = static_cast<int>(it - _allItems.begin());
    SetPage(position / Capacity() + 1, force);
}

void PagesLayoutGroup::OnBeginDrag(Platform::PointerEventData&) {
    // Taken from where the strip is now, not from its target, so a drag that begins during a slide
    // continues from the visible position.
    if (_rectTransform)
        _startPos = _rectTransform->anchoredPosition;
}

void PagesLayoutGroup::OnDrag(Platform::PointerEventData& e) {
    if (PageCount() < 2 || !_rectTransform)
        return;
    _newPos = PageStrip::DragTarget(_startPos, PageStrip::DragDistance(*_rectTransform, e),
                                    _pageWidth, PageCount());
}

void PagesLayoutGroup::OnEndDrag(Platform::PointerEventData& e) {
    if (PageCount() < 2 || !_rectTransform)
        return;
    // Replaces the free drag target with the snapped one; Update then brings the strip there.
    _newPos = PageStrip::SnapTarget(_startPos, PageStrip::DragDistance(*_rectTransform, e),
                                    _pageWidth, PageCount());
}

void PagesLayoutGroup::Describe(Platform::TypeBuilder<PagesLayoutGroup>& t) {
    t.Field("pagePrefab", &PagesLayoutGroup::pagePrefab)
        .Field("maxItemsInPage", &PagesLayoutGroup::maxItemsInPage)
        .Field("smooth", &PagesLayoutGroup::smooth);
}

}  // namespace Tessel::UI::PagesLayout
