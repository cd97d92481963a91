/*
 * Reads a level's best stars when the record is made and writes them back from WinLevel when they
 * are beaten. The start, lose and end calls change no state; they log in debug mode.
 */
#include "modules/levels/LevelData.h"

#include "core/events/DebugFlags.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/store/Store.h"

namespace Tessel::Modules::LevelsSystem {

LevelData::LevelData(std::string levelName, int levelIndex)
    : _levelName(std::move(levelName)), _levelIndex(levelIndex) {
    // StarsKey() is built from _levelName, so the name must be initialised before this call. For
    // "Level 3" the key is "StarsLevel 3".
    _levelStars = Platform::Engine::Store().GetPrefInt(StarsKey(), 0);
    _levelPlayed = _levelStars > 0;
}

void LevelData::StartLevel() {
    if (Core::DebugFlags::DebugMode())
        Platform::Log::Info("Start Level " + _levelName);
}

void LevelData::LoseLevel() {
    if (Core::DebugFlags::DebugMode())
        Platform::Log::Info("Lose Level " + _levelName);
}

void LevelData::EndLevel() {
    if (Core::DebugFlags::DebugMode())
        Platform::Log::Info("End Level " + _levelName);
}

void LevelData::WinLevel(int stars) {
    if (Core::DebugFlags::DebugMode())
        Platform::Log::Info("Win Level " + _levelName);
    // With 2 stars held, a win with 2 writes nothing, while a win with 3 updates the record and
    // the store together.
    if (stars > _levelStars) {
        _levelStars = stars;
        Platform::Engine::Store().SetPrefInt(StarsKey(), _levelStars);
    }
}

}  // namespace Tessel::Modules::LevelsSystem
