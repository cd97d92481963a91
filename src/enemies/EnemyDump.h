#pragma once
// The enemies' part of the game's run dump, `game.enemies`:
//
//     {"left": 1,
//      "list": [{"path": "Level 4(Clone)/Enemy", "alive": true, "watched": false,
//                "seesPlayer": true, "detectTimer": 0.35},
//               {"path": "Level 4(Clone)/ShooterEnemy", "alive": false, "watched": false,
//                "seesPlayer": false, "detectTimer": 0, "chargeTimer": 0.1}]}
//
// `left` is the registry's count of enemies left (null without a registry); `list` holds
// every enemy active in the loaded scenes, in load order, `chargeTimer` only for shooters.
// `watched` is whether a fellow enemy sees it, `detectTimer` its time of sight of the
// idle hero in seconds.

#include <nlohmann/json.hpp>

namespace Corvane::EnemySystem {

nlohmann::json EnemiesDump();

}  // namespace Corvane::EnemySystem
