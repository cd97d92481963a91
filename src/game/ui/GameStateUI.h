#pragma once
// GameStateUI: makes the level's screens follow the game. It opens the start screen
// before play, the game screen during play, the pause screen while paused, and the win or
// lose screen half a second of game time after the level ends, through the scene's menu
// manager and the menu names "Start", "Game", "Pause", "Win" and "Lose".

#include <string>

#include "core/events/GameEvents.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::UI::MenuSystem {
class MenuManager;
}

namespace Corvane::UI {

class GameStateUI : public Platform::Component,
                    public Tessel::Core::IGameStateListener,
                    public Tessel::Core::IGameActionListener {
public:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void OnGameStateChanged(Tessel::Core::GameState newState,
                            Tessel::Core::GameState oldState) override;
    void OnGameAction(Tessel::Core::GameAction action) override;

    static void Describe(Platform::TypeBuilder<GameStateUI>& t);

private:
    // Waits `delay` seconds of game time, then opens (or closes) the menu if the manager
    // knows it.
    Platform::Routine SetMenuWithDelay(std::string menuName, bool value, float delay);
    void TryOpen(const std::string& menuName);
    void TryClose(const std::string& menuName);

    Platform::Ref<Tessel::UI::MenuSystem::MenuManager> _menuManager;
};

}  // namespace Corvane::UI
