#include "corvane/CorvaneDump.h"

#include "enemies/EnemyDump.h"
#include "game/GameDump.h"

namespace Corvane {

// Each folder adds its own keys, in rank order.
nlohmann::json CorvaneDumpSection() {
    nlohmann::json game = nlohmann::json::object();
    Core::WriteGameDump(game);
    game["enemies"] = EnemySystem::EnemiesDump();
    return game;
}

}  // namespace Corvane
