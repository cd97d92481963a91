#pragma once
// The game's section of the run dump, `game`, made of each game folder's part.

#include <nlohmann/json.hpp>

namespace Corvane {

nlohmann::json CorvaneDumpSection();

}  // namespace Corvane
