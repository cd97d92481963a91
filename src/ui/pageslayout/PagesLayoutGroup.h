#pragma once
// PagesLayoutGroup: a strip of pages that builds its pages itself. Items are added one by
// one and fill pages of maxItemsInPage; a page is copied from the page template whenever
// the last one is full. The strip is dragged sideways and snaps to the nearest page; it
// can also go to a page by number or to the page that holds an item. The pages stand
// side by side through the horizontal layout on the same object.

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace Platform {
class GameObject;
class RectTransform;
template <typename T>
class TypeBuilder;
}  // namespace Platform

namespace Tessel::UI::PagesLayout {

class Page;

class PagesLayoutGroup : public Platform::Component,
                         public Platform::IBeginDragHandler,
                         public Platform::IDragHandler,
                         public Platform::IEndDragHandler {
public:
    Platform::Ref<Page> pagePrefab;
    int maxItemsInPage = 9;
    float smooth = 20.0f;

    void AddItem(Platform::GameObject* item);
    // Goes to the page that holds `item`; an item not added here changes nothing.
    void SetPageTo(Platform::GameObject* item, bool force);
    // Goes to page `index` (from 1; 0 counts as 1): at once with `force`, else gliding.
    void SetPage(int index, bool force);
    // The page that receives the next item, made from the template when needed.
    Page* GetCurrentPage();
    float GetXPosBasedOnPage(int page) const;

    int PageCount() const { return static_cast<int>(_allPages.size()); }
    const std::vector<Platform::Ref<Page>>& AllPages() const { return _allPages; }
    const std::vector<Platform::Ref<Platform::GameObject>>& AllItems() const { return _allItems; }
    float PageWidth() const { return _pageWidth; }
    glm::vec2 Target() const { return _newPos; }

    void Awake() override;
    void Update() override;
    void OnBeginDrag(Platform::PointerEventData& e) override;
    void OnDrag(Platform::PointerEventData& e) override;
    void OnEndDrag(Platform::PointerEventData& e) override;

    static void Describe(Platform::TypeBuilder<PagesLayoutGroup>& t);

private:
    // Set-up happens once, at creation or at the first item, whichever comes first (a
    // tester beside the group may add items before the group's own creation step).
    void EnsureSetUp();
    int Capacity() const;

    bool _setUp = false;
    std::vector<Platform::Ref<Page>> _allPages;
    std::vector<Platform::Ref<Platform::GameObject>> _allItems;
    Platform::Ref<Platform::RectTransform> _rectTransform;
    glm::vec2 _startPos{0.0f};
    glm::vec2 _newPos{0.0f};
    glm::vec2 _smoothVelocity{0.0f};
    float _pageWidth = 0.0f;
};

}  // namespace Tessel::UI::PagesLayout
