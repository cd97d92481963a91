#pragma once
// LevelStats: what one autoplayed level came to, for the level check's table.

#include <string>

namespace Corvane::Autoplay {

struct LevelStats {
    bool won = false;
    bool lost = false;
    long frames = 0;                // frames run until the level was won or lost
    long framesToWin = -1;          // the frame the game state turned to Win, -1 if it never did
    int strikeKills = 0;            // enemies struck down after a leap
    int bombKills = 0;              // enemies caught in a bomb's blast
    int fallKills = 0;              // enemies under a dropped object
    int money = 0;                  // the money wallet's take of this level
    int billsCollected = 0;         // money bills picked up
    float closestDetection = 0.0f;  // highest share of its detection time any enemy reached
    std::string lostTo;             // what ended a lost level: "detected", "laser or shot", ...
};

}  // namespace Corvane::Autoplay
