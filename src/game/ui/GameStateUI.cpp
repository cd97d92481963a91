/*
 * Turns two broadcasts, the game state and the pause action, into opening and closing menus by
 * name. Listening lasts from OnEnable to OnDisable, while the menu manager is looked up only in
 * Start, so the helpers test it before each use. The Start, Game and Pause menus switch at once;
 * Win and Lose go through a delayed routine.
 */
#include "game/ui/GameStateUI.h"

#include "platform/scene/TypeBuilder.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuManager.h"

namespace Corvane::UI {

using Tessel::Core::GameAction;
using Tessel::Core::GameActionEvent;
using Tessel::Core::GameState;
using Tessel::Core::GameStateEvent;

namespace {
constexpr float kEndMenuDelay = 0.5f;
}

void GameStateUI::OnEnable() {
    GameStateEvent::AddListener(this);
    GameActionEvent::AddListener(this);
}

void GameStateUI::OnDisable() {
    GameStateEvent::RemoveListener(this);
    GameActionEvent::RemoveListener(this);
}

// Broadcasts before this (the game manager's PreGame comes at its creation) open and
// close nothing: which menu shows at the start is the menu manager's own setting.
void GameStateUI::Start() {
    _menuManager = Tessel::UI::MenuSystem::MenuManager::Instance();
}

void GameStateUI::TryOpen(const std::string& menuName) {
    if (_menuManager)
        _menuManager->TryOpen(menuName);
}

void GameStateUI::TryClose(const std::string& menuName) {
    if (_menuManager)
        _menuManager->TryClose(menuName);
}

void GameStateUI::OnGameStateChanged(GameState newState, GameState) {
    switch (newState) {
        case GameState::PreGame:
            TryOpen("Start");
            break;
        case GameState::InGame:
            TryClose("Start");
            TryOpen("Game");
            break;
        case GameState::Win:
            TryClose("Game");
            // The game screen has just closed and the result screen comes 0.5 seconds later, so
            // neither is open in between.
            StartRoutine(SetMenuWithDelay("Win", true, kEndMenuDelay));
            break;
        case GameState::Lose:
            TryClose("Game");
            StartRoutine(SetMenuWithDelay("Lose", true, kEndMenuDelay));
            break;
        case GameState::None:
            break;
    }
}

void GameStateUI::OnGameAction(GameAction action) {
    if (action == GameAction::Pause)
        TryOpen("Pause");
    else if (action == GameAction::UnPause)
        TryClose("Pause");
}

// menuName is taken by value because the routine outlives the caller's temporary string; a
// reference would dangle after the wait.
Platform::Routine GameStateUI::SetMenuWithDelay(std::string menuName, bool value, float delay) {
    co_await Platform::WaitSeconds(delay);
    Tessel::UI::MenuSystem::Menu* menu = nullptr;
    // The manager is tested after the wait, not before it, since it can go away during the delay.
    if (_menuManager && _menuManager->TryGetMenu(menuName, menu) && menu)
        menu->SetActive(value, false);
}

void GameStateUI::Describe(Platform::TypeBuilder<GameStateUI>&) {}

}  // namespace Corvane::UI
