/*
 * While enabled, this listens for game state changes and turns a game's start, win and loss into
 * log lines. The level is looked up on InGame and held in _currentLevel, so the Win and Lose lines
 * name the level that was started, even if the progression has already moved past it.
 */
#include "modules/analytics/AnalyticsManager.h"

#include "modules/levels/LevelsManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"

namespace Tessel::Modules::AnalyticsSystem {

using Core::GameState;

void AnalyticsManager::Describe(Platform::TypeBuilder<AnalyticsManager>& t) {
    t.Field("debugMode", &AnalyticsManager::debugMode);
}

void AnalyticsManager::Setup(Core::TesselManager*) {}

// The root empties the buses in its own Awake, which runs before the objects beneath it
// wake, so a module enabled under the root stays subscribed.
void AnalyticsManager::OnEnable() {
    Core::GameStateEvent::AddListener(this);
}

void AnalyticsManager::OnDisable() {
    Core::GameStateEvent::RemoveListener(this);
}

void AnalyticsManager::OnGameStateChanged(GameState newState, GameState) {
    switch (newState) {
        case GameState::InGame: {
            auto* levels = LevelsSystem::LevelsManager::Instance();
            if (!levels)
                Core::WarnMissingModule("AnalyticsManager", "LevelsManager",
                                        "the game's level is not known");
            // Without a levels manager the pointer is reset to null rather than left on the
            // previous game's level; Track then prints its line without a name.
            _currentLevel = levels ? levels->GetCurrentLevel() : nullptr;
            Track("Track <color=White>Start</color> Game Progression ");
            break;
        }
        case GameState::Win:
            Track("Track <color=White>Win</color> Game Progression ");
            break;
        case GameState::Lose:
            Track("Track <color=White>Lose</color> Game Progression ");
            break;
        case GameState::None:
        case GameState::PreGame:
            break;
    }
}

void AnalyticsManager::Track(const char* line) {
    // debugMode silences the log line alone: the level is still recorded on InGame, so
    // CurrentLevel() works either way.
    if (!debugMode)
        return;
    Platform::Log::Info(std::string(line) + (_currentLevel ? _currentLevel->LevelName() : ""));
}

}  // namespace Tessel::Modules::AnalyticsSystem
