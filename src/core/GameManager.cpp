/*
 * Runs one level through guarded calls: StartGame is accepted only in PreGame, WinGame and Lose
 * only in InGame, and a refused call logs a warning and changes nothing. An accepted call tells
 * the level progression first, then stores and broadcasts the new state, then raises the matching
 * game action; sound and palette come last. Pausing is a flag beside the state and reaches the
 * clock through TesselTimeManager. Modules are looked up at each use, so a missing one costs a log
 * line and its own step, not the transition.
 */
#include "core/GameManager.h"

#include "core/TesselManager.h"
#include "core/TesselTimeManager.h"
#include "modules/colors/ColorManager.h"
#include "modules/levels/LevelsManager.h"
#include "modules/sceneloader/SceneLoader.h"
#include "modules/scores/ScoreManager.h"
#include "modules/sound/SoundManager.h"
#include "modules/wallets/WalletsManager.h"
#include "platform/app/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/InstanceSlot.h"

namespace Tessel::Core {

using Modules::ColorSystem::ColorManager;
using Modules::LevelsSystem::LevelsManager;
using Modules::SceneLoaderSystem::SceneLoader;
using Modules::ScoreSystem::ScoreManager;
using Modules::SoundSystem::SoundManager;
using Modules::WalletSystem::WalletsManager;

namespace {

// A level scene started without the framework beneath its root still plays; what is
// missing is named once per call so the gap is visible in the log.
template <typename M>
M* Module(const char* name, const char* consequence) {
    M* m = M::Instance();
    if (!m)
        Platform::Log::Error("GameManager: no {}, {}", name, consequence);
    return m;
}

LevelsManager* Levels() {
    return Module<LevelsManager>("LevelsManager", "the level progression is not told");
}
WalletsManager* Wallets() {
    return Module<WalletsManager>("WalletsManager", "the current-game amounts are not reset");
}

}  // namespace

GameManager* GameManager::Instance() {
    return Platform::InstanceSlot<GameManager>::Get();
}

void GameManager::Describe(Platform::TypeBuilder<GameManager>& t) {
    t.Field("autoPauseOnLoseFocus", &GameManager::autoPauseOnLoseFocus)
        .Field("generateRandomColorPalette", &GameManager::generateRandomColorPalette);
}

void GameManager::Awake() {
    // The slot is filled before the state change below, so a listener to the PreGame event can
    // already reach this manager through Instance().
    Platform::InstanceSlot<GameManager>::Set(this);
    _focusToken = Platform::Engine::App().OnFocusChanged.Add(
        [this](bool hasFocus) { OnFocusChanged(hasFocus); }, this);

    if (auto* scores = Module<ScoreManager>("ScoreManager", "the scores are not reset")) {
        scores->ResetAllScores();
    }
    if (auto* wallets = Wallets())
        wallets->ResetCurrentGameAmount();
    // The state starts as None, so this counts as a real change and is broadcast.
    SetCurrentState(GameState::PreGame);
}

void GameManager::OnDestroy() {
    // The callback holds a plain pointer to this object, so it must be removed before the object
    // is gone.
    if (_focusToken)
        Platform::Engine::App().OnFocusChanged.Remove(_focusToken);
    _focusToken = 0;
    Platform::InstanceSlot<GameManager>::Clear(this);
}

void GameManager::SetCurrentState(GameState state) {
    if (state == _currentState)
        return;
    // Stored before the broadcast, so a listener that calls CurrentState() reads the new state.
    _currentState = state;
    GameStateEvent::Trigger(state, true);
}

void GameManager::StartGame() {
    if (_currentState != GameState::PreGame) {
        Platform::Log::Warning("Can't Start, the game has already been started || Lost || Won");
        return;
    }
    // Awake did this too; repeating it drops any amount gathered during PreGame.
    if (auto* wallets = Wallets())
        wallets->ResetCurrentGameAmount();
    if (auto* levels = Levels())
        levels->StartCurrentLevel();
    SetCurrentState(GameState::InGame);
    GameActionEvent::Trigger(GameAction::StartGame, true);
}

void GameManager::WinGame() {
    if (_currentState != GameState::InGame) {
        Platform::Log::Warning("Can't Win, the game hasn't started yet || Lost");
        return;
    }
    if (auto* levels = Levels())
        levels->WinCurrentLevel(1);  // every win is worth one star
    SetCurrentState(GameState::Win);
    GameActionEvent::Trigger(GameAction::WinGame, true);
    if (auto* sound = Module<SoundManager>("SoundManager", "the sound \"Win\" is not played")) {
        sound->TryPlay("Win");
    }
    if (generateRandomColorPalette) {
        if (auto* colors =
                Module<ColorManager>("ColorManager", "the colour palette does not move on")) {
            colors->NextPalette();
        }
    }
}

void GameManager::Lose() {
    if (_currentState != GameState::InGame) {
        Platform::Log::Warning("Can't Lose, the game hasn't started yet || Won");
        return;
    }
    if (auto* levels = Levels())
        levels->LoseCurrentLevel();
    SetCurrentState(GameState::Lose);
    GameActionEvent::Trigger(GameAction::LoseGame, true);
    if (auto* sound = Module<SoundManager>("SoundManager", "the sound \"Lose\" is not played")) {
        sound->TryPlay("Lose");
    }
}

void GameManager::RestartGame() {
    if (auto* levels = Levels())
        levels->EndCurrentLevel();
    // The time scale belongs to the engine's clock, not to the scene. Reloading while paused would
    // leave it at 0, and the new scene's manager could not lift it with SetPause(false), because
    // its own flag starts as false and the call would return early.
    SetPause(false);
    if (auto* loader = Module<SceneLoader>("SceneLoader", "the scene is not reloaded")) {
        loader->ReloadCurrentScene();
    }
}

void GameManager::SetPause(bool pause) {
    // A repeated request ends here, so losing focus while already paused does not raise a second
    // Pause action.
    if (pause == _isPaused)
        return;
    _isPaused = pause;
    if (auto* time =
            Module<TesselTimeManager>("TesselTimeManager", "the time scale is not changed")) {
        time->SetTimeScale(pause ? 0.0f : 1.0f);
    }
    GameActionEvent::Trigger(pause ? GameAction::Pause : GameAction::UnPause, true);
}

void GameManager::OnFocusChanged(bool hasFocus) {
    // Regaining focus never resumes: the player does that from the pause screen.
    if (!hasFocus && autoPauseOnLoseFocus && _currentState == GameState::InGame)
        SetPause(true);
}

void GameManager::Update() {
    auto& input = Platform::Engine::Input();
    // Escape (a gamepad's Start, the phone's back key) pauses a level in play and resumes
    // it, as the pause and resume buttons do.
    if (input.GetKeyDown("Escape") && _currentState == GameState::InGame)
        SetPause(!_isPaused);
    // Only debug shortcuts follow, so the Escape handling has to stay above this return to work
    // with debug control off.
    if (!TesselManager::DebugControl())
        return;
    if (!input.GetKey("LeftShift"))
        return;
    // One action per frame: S wins over W, and W over L, when they go down together. The calls
    // keep their state guards, so Shift+W in PreGame only logs a warning.
    if (input.GetKeyDown("S")) {
        StartGame();
    } else if (input.GetKeyDown("W")) {
        WinGame();
    } else if (input.GetKeyDown("L")) {
        Lose();
    }
}

}  // namespace Tessel::Core
