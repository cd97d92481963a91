#pragma once
// CurrentLevelDisplay: the number of the current or the next level (of the content's
// sequence or of the running counter) in a text label, computed each time it is enabled.

#include <cstdint>
#include <string>

#include "modules/shared/BaseDisplay.h"
#include "platform/data/EnumNames.h"

namespace Tessel::Modules::LevelsSystem {

class CurrentLevelDisplay : public Shared::BaseDisplay {
public:
    // There is no value 2.
    enum class CurrentLevelType : std::int32_t {
        CurrentLevel = 0,
        NextLevel = 1,
        CurrentContinuesLevel = 3,
        NextContinuesLevel = 4,
    };

    CurrentLevelType type = CurrentLevelType::CurrentLevel;

    std::string GetDisplayName() const override;
    void OnEnable() override;

    static void Describe(Platform::TypeBuilder<CurrentLevelDisplay>& t);
};

}  // namespace Tessel::Modules::LevelsSystem

PLATFORM_ENUM_NAMES_AT(Tessel::Modules::LevelsSystem::CurrentLevelDisplay::CurrentLevelType,
                       ("CurrentLevel", "NextLevel", "CurrentContinuesLevel", "NextContinuesLevel"),
                       (0, 1, 3, 4));
