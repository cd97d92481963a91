#pragma once
// LevelFaults: what is wrong with a built level before anyone plays it, each fault named
// by the level's object path: no spawn point, a spawn point inside geometry, a spawn point
// in an enemy's sight (the hero, standing there, would be detected within a second).
// Content faults found while loading (a template naming a missing template) come from the
// content readers; ContentFaultsByLevel sorts those by level.

#include <string>
#include <vector>

#include "platform/data/ContentError.h"

namespace Corvane::Core {
class Level;
}
namespace Corvane::Player {
class PlayerController;
}

namespace Corvane::Autoplay {

// Faults of `level` as built, with the hero placed on its spawn point.
std::vector<std::string> FindLevelFaults(const Core::Level& level,
                                         const Player::PlayerController& hero);

struct LevelContentFault {
    int level = 0;           // from the file name "Level N.json"; 0 for other files
    std::string objectPath;  // the object the error is in ("Level 3/Enemy 2"), else empty
    std::string text;        // the error as the content reader wrote it
};

// The content errors of level templates ("templates/Level N.json"), each with the level
// number and the path of the object it is in, read from the file itself.
std::vector<LevelContentFault> ContentFaultsByLevel(
    const std::vector<Platform::ContentError>& errors);

}  // namespace Corvane::Autoplay
