#pragma once
// LevelData: one level of the sequence as the progression sees it: its name, its 1-based
// position and the best stars the player earned on it. The stars live in the integer
// preferences under "Stars" + name and are written the moment they improve.

#include <string>

namespace Tessel::Modules::LevelsSystem {

class LevelData {
public:
    static constexpr const char* StarsKeyPrefix = "Stars";

    // Reads the stored stars at once, so a record made later sees a newer value.
    LevelData(std::string levelName, int levelIndex);

    const std::string& LevelName() const { return _levelName; }
    int LevelIndex() const { return _levelIndex; }
    int LevelStars() const { return _levelStars; }
    // Whether the level had been won when this record was made; a win does not change it.
    bool LevelPlayed() const { return _levelPlayed; }

    void StartLevel();
    void LoseLevel();
    void EndLevel();
    // Stars never decrease: fewer or equal stars than stored leave the record untouched.
    void WinLevel(int stars);

    std::string StarsKey() const { return StarsKeyPrefix + _levelName; }

private:
    std::string _levelName;
    int _levelIndex = 0;
    int _levelStars = 0;
    bool _levelPlayed = false;
};

}  // namespace Tessel::Modules::LevelsSystem
