/*
 * Records an item and moves it under the page; a null item still takes an entry in the list.
 */
#include "ui/pageslayout/Page.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace Tessel::UI::PagesLayout {

void Page::AddItem(Platform::GameObject* item) {
    AllItems.emplace_back(item);
    if (item)
        item->SetParent(&GetGameObject(), true);
}

void Page::Describe(Platform::TypeBuilder<Page>&) {}

}  // namespace Tessel::UI::PagesLayout
