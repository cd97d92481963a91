#pragma once
// Page: one page of a PagesLayoutGroup. Items added to it become its children (keeping
// their world position); the page's own layout places them.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class GameObject;
template <typename T>
class TypeBuilder;
}  // namespace Platform

namespace Tessel::UI::PagesLayout {

class Page : public Platform::Component {
public:
    std::vector<Platform::Ref<Platform::GameObject>> AllItems;

    void AddItem(Platform::GameObject* item);

    static void Describe(Platform::TypeBuilder<Page>& t);
};

}  // namespace Tessel::UI::PagesLayout
