#pragma once
// GameManager: the state machine of one level. It enforces pre-game → in game → win
// or lose, tells the level progression, wallets, scores, sounds and palettes about
// each transition, broadcasts every state change with its game action, pauses and
// resumes, and restarts the level by reloading the scene. One sits in every level
// scene.

#include "core/events/GameEvents.h"
#include "platform/event/Event.h"
#include "platform/scene/Component.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Core {

class GameManager : public Platform::Component {
public:
    bool autoPauseOnLoseFocus = true;
    bool generateRandomColorPalette = true;

    // The game manager of the current level scene: the last one created.
    static GameManager* Instance();

    GameState CurrentState() const { return _currentState; }
    bool IsPaused() const { return _isPaused; }

    void SetPause(bool pause);
    void Pause() { SetPause(true); }
    void UnPause() { SetPause(false); }

    // Overridable by a game's own manager; every caller, the debug keys included,
    // goes through these.
    virtual void StartGame();
    virtual void WinGame();
    virtual void Lose();
    virtual void RestartGame();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(Platform::TypeBuilder<GameManager>& t);

protected:
    // Broadcasts only real changes.
    void SetCurrentState(GameState state);

private:
    void OnFocusChanged(bool hasFocus);

    GameState _currentState = GameState::None;
    bool _isPaused = false;
    Platform::EventToken _focusToken = 0;
};

}  // namespace Tessel::Core
