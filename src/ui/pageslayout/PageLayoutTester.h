#pragma once
// PageLayoutTester: fills a paged layout with copies of a slot, to try the layout out.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class GameObject;
template <typename T>
class TypeBuilder;
}  // namespace Platform

namespace Tessel::UI::PagesLayout {

class PagesLayoutGroup;

class PageLayoutTester : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> slotPrefab;
    int count = 21;
    Platform::Ref<PagesLayoutGroup> pagesLayoutGroup;

    void Awake() override;

    static void Describe(Platform::TypeBuilder<PageLayoutTester>& t);
};

}  // namespace Tessel::UI::PagesLayout
