/*
 * Works out one level number per enable and writes it to the label; it does not follow progress
 * made while the object stays enabled. The type selects the source, either the index of the level
 * that would be played or the running counter, and whether one is added. If no number can be
 * determined, the method returns before UpdateText.
 */
#include "modules/levels/CurrentLevelDisplay.h"

#include <fmt/format.h>

#include "core/events/ModuleContracts.h"
#include "modules/levels/LevelsManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"

namespace Tessel::Modules::LevelsSystem {

void CurrentLevelDisplay::Describe(Platform::TypeBuilder<CurrentLevelDisplay>& t) {
    t.Base<Shared::BaseDisplay>().Field("type", &CurrentLevelDisplay::type);
}

std::string CurrentLevelDisplay::GetDisplayName() const {
    return fmt::format("LevelDisplay => {}", Platform::EnumName(type));
}

void CurrentLevelDisplay::OnEnable() {
    LevelsManager* levels = LevelsManager::Instance();
    if (!levels) {
        Core::WarnMissingModule("CurrentLevelDisplay", "LevelsManager",
                                "the level number is not shown");
        return;
    }
    long long number = 0;
    switch (type) {
        case CurrentLevelType::CurrentLevel:
        case CurrentLevelType::NextLevel: {
            // A custom level waiting to be played counts as current: outside endless mode, with
            // level 7 picked, this shows 7, or 8 for NextLevel.
            LevelData* current = levels->GetCurrentLevel();
            if (!current)
                return;
            number = current->LevelIndex() + (type == CurrentLevelType::NextLevel ? 1 : 0);
            break;
        }
        case CurrentLevelType::CurrentContinuesLevel:
            number = levels->CurrentContinuesLevelIndex();
            break;
        case CurrentLevelType::NextContinuesLevel:
            // Widened before adding because the counter can rest at the int maximum: 2147483647
            // becomes 2147483648 here instead of overflowing.
            number = static_cast<long long>(levels->CurrentContinuesLevelIndex()) + 1;
            break;
        // An enum variable can hold a number that has no enumerator, such as 2, so the value is
        // reported with its object's name.
        default:
            Platform::Log::Warning("CurrentLevelDisplay on \"{}\": type {} is not a level type",
                                   GetGameObject().Name(), static_cast<int>(type));
            return;
    }
    UpdateText(std::to_string(number));
}

}  // namespace Tessel::Modules::LevelsSystem
