#pragma once
// The framework's vocabulary for the flow of a game: the level states and game
// actions, and the two process-wide buses that broadcast them to listener objects.

#include <cstdint>
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/event/Event.h"

namespace Tessel::Core {

enum class GameState : std::int32_t { None = 0, PreGame = 1, InGame = 2, Win = 3, Lose = 4 };

enum class GameAction : std::int32_t {
    Save = 0,
    SceneLoaded = 1,
    Pause = 2,
    UnPause = 3,
    LostFocus = 4,
    RegainFocus = 5,
    StartGame = 6,
    LoseGame = 7,
    WinGame = 8,
    ReloadCurrentScene = 9,
};

class IGameStateListener {
public:
    virtual ~IGameStateListener() = default;
    virtual void OnGameStateChanged(GameState newState, GameState oldState) = 0;
};

class IGameActionListener {
public:
    virtual ~IGameActionListener() = default;
    virtual void OnGameAction(GameAction action) = 0;
};

// Listeners are not owned; each removes itself before it ceases to exist.
class GameStateEvent {
public:
    static void Reset();
    static void AddListener(IGameStateListener* listener);
    static void RemoveListener(IGameStateListener* listener);
    static void Trigger(GameState newState, bool useDebug);
    static GameState OldState();
    static bool HasListener(const IGameStateListener* listener);
};

class GameActionEvent {
public:
    static void Reset();
    static void AddListener(IGameActionListener* listener);
    static void RemoveListener(IGameActionListener* listener);
    static void Trigger(GameAction action, bool useDebug);
    static bool HasListener(const IGameActionListener* listener);
};

}  // namespace Tessel::Core

PLATFORM_ENUM_NAMES(Tessel::Core::GameState, "None", "PreGame", "InGame", "Win", "Lose");
PLATFORM_ENUM_NAMES(Tessel::Core::GameAction, "Save", "SceneLoaded", "Pause", "UnPause",
                    "LostFocus", "RegainFocus", "StartGame", "LoseGame", "WinGame",
                    "ReloadCurrentScene");
