/*
 * Builds the levels menu by copying a hidden slot template once per level. UpdateUI can be called
 * again: it destroys the slots it made earlier and builds new ones from the manager's current
 * state. In endless mode it shows the endless object and makes no slots. Opening a level is left
 * to the LevelsManager, which the slot's callback looks up when it is clicked.
 */
#include "ui/levels/LevelsMenu.h"

#include "core/events/ModuleContracts.h"
#include "modules/levels/LevelsManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/Instantiate.h"

namespace Tessel::Modules::LevelsSystem::UI {

void LevelsMenu::Describe(Platform::TypeBuilder<LevelsMenu>& t) {
    t.Field("levelSlotPrefab", &LevelsMenu::levelSlotPrefab)
        .Field("pagesLayoutGroup", &LevelsMenu::pagesLayoutGroup)
        .Field("endlessLevelsObject", &LevelsMenu::endlessLevelsObject);
}

void LevelsMenu::Awake() {
    // Hides the template itself, and lets its copies start hidden while they are being filled in.
    if (LevelSlot* prefab = levelSlotPrefab.Get())
        prefab->GetGameObject().SetActive(false);
}

void LevelsMenu::Start() {
    UpdateUI();
}

void LevelsMenu::UpdateUI() {
    LevelsManager* levels = LevelsManager::Instance();
    if (!levels) {
        Core::WarnMissingModule("LevelsMenu", "LevelsManager", "the levels menu stays empty");
        return;
    }
    if (Platform::GameObject* endless = endlessLevelsObject.Get())
        endless->SetActive(levels->Endless());
    if (levels->Endless())
        return;

    for (auto& old : _slots) {
        if (LevelSlot* s = old.Get())
            Platform::Destroy(&s->GetGameObject());
    }
    _slots.clear();

    LevelSlot* prefab = levelSlotPrefab.Get();
    const LevelList* list = levels->GetAllLevels();
    if (!prefab || !list) {
        Platform::Log::Warning("LevelsMenu on \"{}\": no levelSlotPrefab set, no slots are made",
                               GetGameObject().Name());
        return;
    }
    auto* pages = pagesLayoutGroup.Get();
    const int reached = levels->CurrentContinuesLevelIndex();
    LevelData* current = levels->GetCurrentLevel();
    Platform::GameObject& prefabObject = prefab->GetGameObject();
    for (std::size_t i = 0; i < list->size(); ++i) {
        LevelData* level = (*list)[i];
        Platform::GameObject& copy = Platform::Instantiate(prefabObject, prefabObject.Parent());
        copy.SetName(level->LevelName());  // found by name in dumps
        // Has to come before SetPageTo below, which looks for the page holding this copy.
        if (pages)
            pages->AddItem(&copy);
        auto* slot = copy.GetComponent<LevelSlot>();
        // `reached` counts from 1 and i from 0: with 3 reached, indices 0 to 2 are playable and 3
        // is locked. The signed casts matter when reached is 0, because -1 compared as unsigned
        // would be huge and unlock everything.
        const bool isActive = static_cast<long long>(i) <= static_cast<long long>(reached) - 1;
        // Captures the level pointer and not the menu, so the level data must stay alive as long
        // as the slot can be clicked.
        slot->Setup(level, isActive, [level] {
            Platform::Log::Info("Clicked On Slot " + level->LevelName());
            if (LevelsManager* m = LevelsManager::Instance())
                m->OpenCustomLevel(level);
        });
        // The page that holds the current level's own slot glides into view.
        if (pages && level == current)
            pages->SetPageTo(&copy, false);
        slot->SetAsCurrentSelected(level == current);
        // Shown last, once number, stars, marker and callback are in place.
        copy.SetActive(true);
        _slots.emplace_back(slot);
    }
}

}  // namespace Tessel::Modules::LevelsSystem::UI
