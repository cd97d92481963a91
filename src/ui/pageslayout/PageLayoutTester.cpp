/*
 * Fills the layout with copies of one slot as the scene starts. It need not wait for the layout's
 * own Awake, because AddItem sets the layout up on demand. With nine items a page, a count of 21
 * gives pages of 9, 9 and 3.
 */
#include "ui/pageslayout/PageLayoutTester.h"

#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/TypeBuilder.h"
#include "ui/pageslayout/PagesLayoutGroup.h"

namespace Tessel::UI::PagesLayout {

void PageLayoutTester::Awake() {
    if (!slotPrefab || !pagesLayoutGroup) {
        Platform::Log::Warning("PageLayoutTester on {} needs a slot and a layout group",
                               GetGameObject().Name());
        return;
    }
    // The template stays hidden, so each copy is switched on by itself.
    slotPrefab->SetActive(false);
    for (int i = 0; i < count; ++i) {
        Platform::GameObject& copy = Platform::Instantiate(*slotPrefab, slotPrefab->Parent());
        copy.SetActive(true);
        pagesLayoutGroup->AddItem(&copy);
    }
}

void PageLayoutTester::Describe(Platform::TypeBuilder<PageLayoutTester>& t) {
    t.Field("slotPrefab", &PageLayoutTester::slotPrefab)
        .Field("count", &PageLayoutTester::count)
        .Field("pagesLayoutGroup", &PageLayoutTester::pagesLayoutGroup);
}

}  // namespace Tessel::UI::PagesLayout
