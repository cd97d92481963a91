#pragma once
// The game's part of the run dump (`game`): the game manager's state, the level built
// (index and template), the hero (state, alive, grounded, position, marked target) and
// every wallet with its amounts.
//
//     {"state": "InGame", "level": {"index": 2, "template": "Level 2"},
//      "player": {"state": "PlayerIdleState", "alive": true, "grounded": true,
//                 "position": [0, 0, 3], "aimTarget": "Level 2(Clone)/WalkPoint"},
//      "wallets": [{"id": "Money", "amount": 10, "currentGameAmount": 0}]}
//
// Each missing part is null (no game manager, level manager or hero in the scene).

#include <nlohmann/json.hpp>

namespace Corvane::Core {

// Fills `game` with the keys above; keys already in it are kept unless named above.
void WriteGameDump(nlohmann::json& game);

}  // namespace Corvane::Core
