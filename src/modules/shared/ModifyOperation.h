#pragma once
// What a wallet or score operation did, carried by their modification records.

#include <cstdint>

#include "platform/data/TypeRegistry.h"

namespace Tessel::Modules::Shared {

enum class ModifyOperation : std::int32_t { Add = 0, Remove = 1, Reset = 2 };

}  // namespace Tessel::Modules::Shared

PLATFORM_ENUM_NAMES(Tessel::Modules::Shared::ModifyOperation, "Add", "Remove", "Reset");
