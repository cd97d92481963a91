#include "core/events/GameEvents.h"

#include "core/events/DebugFlags.h"
#include "platform/log/Log.h"

namespace Tessel::Core {

namespace {

// Function-local statics: the lists exist (empty) from the first use of a bus, whatever
// the order in which translation units start up.
struct StateBus {
    Platform::ListenerList<IGameStateListener> listeners;
    GameState oldState = GameState::None;
};

StateBus& States() {
    static StateBus bus;
    return bus;
}

Platform::ListenerList<IGameActionListener>& Actions() {
    static Platform::ListenerList<IGameActionListener> listeners;
    return listeners;
}

}  // namespace

void GameStateEvent::Reset() {
    // Cleared in place rather than swapped: a broadcast running over the list keeps a
    // valid list and simply skips the forgotten listeners.
    States().listeners.Clear();
    States().oldState = GameState::None;
}

void GameStateEvent::AddListener(IGameStateListener* listener) {
    States().listeners.Add(listener);
}

void GameStateEvent::RemoveListener(IGameStateListener* listener) {
    States().listeners.Remove(listener);
}

bool GameStateEvent::HasListener(const IGameStateListener* listener) {
    return States().listeners.Contains(listener);
}

GameState GameStateEvent::OldState() {
    return States().oldState;
}

void GameStateEvent::Trigger(GameState newState, bool useDebug) {
    StateBus& bus = States();
    const GameState oldState = bus.oldState;
    // A listener that throws ends the broadcast here: the line below is not written and
    // the old state stays, so a retry broadcasts the same transition again.
    bus.listeners.ForEach([&](IGameStateListener& l) { l.OnGameStateChanged(newState, oldState); });
    if (useDebug && DebugFlags::DebugMode()) {
        Platform::Log::Info(
            "New State => <color=White>{}</Color> Old State => <color=White>{}</Color>",
            Platform::EnumName(newState), Platform::EnumName(oldState));
    }
    bus.oldState = newState;
}

void GameActionEvent::Reset() {
    Actions().Clear();
}

void GameActionEvent::AddListener(IGameActionListener* listener) {
    Actions().Add(listener);
}

void GameActionEvent::RemoveListener(IGameActionListener* listener) {
    Actions().Remove(listener);
}

bool GameActionEvent::HasListener(const IGameActionListener* listener) {
    return Actions().Contains(listener);
}

void GameActionEvent::Trigger(GameAction action, bool useDebug) {
    Actions().ForEach([&](IGameActionListener& l) { l.OnGameAction(action); });
    if (useDebug && DebugFlags::DebugMode()) {
        Platform::Log::Info("Action => <color=White>{}</Color>", Platform::EnumName(action));
    }
}

}  // namespace Tessel::Core
