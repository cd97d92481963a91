#pragma once
// LevelsMenu: one slot per level of the progression on a paged layout, built once before
// its first frame. Levels up to the running level number can be pressed and replay that
// level; the current level's slot is marked and its page brought into view. In endless
// mode only the replacement object is shown.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/levels/LevelSlot.h"
#include "ui/pageslayout/PagesLayoutGroup.h"

namespace Tessel::Modules::LevelsSystem::UI {

class LevelsMenu : public Platform::Component {
public:
    Platform::Ref<LevelSlot> levelSlotPrefab;
    Platform::Ref<::Tessel::UI::PagesLayout::PagesLayoutGroup> pagesLayoutGroup;
    Platform::Ref<Platform::GameObject> endlessLevelsObject;

    const std::vector<Platform::Ref<LevelSlot>>& Slots() const { return _slots; }

    void UpdateUI();

    void Awake() override;
    void Start() override;
    static void Describe(Platform::TypeBuilder<LevelsMenu>& t);

private:
    std::vector<Platform::Ref<LevelSlot>> _slots;
};

}  // namespace Tessel::Modules::LevelsSystem::UI
