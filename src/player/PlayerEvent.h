#pragma once
// The player event bus: the hero's animations tell the current state that a keyed moment
// has come. One static, ordered, duplicate-free list of listeners; the only listener in
// the game is PlayerController, which passes every action on to its current state. The
// actions in use are "OnAttackHit" and "OnTimeToShoot".

#include <string_view>
#include <vector>

namespace Corvane::Player {

class IPlayerEventListener {
public:
    virtual ~IPlayerEventListener() = default;
    virtual void OnPlayerAction(std::string_view action) = 0;
};

class PlayerEvent {
public:
    // Drops every listener (listeners of an earlier scene).
    static void Reset();
    // Appends `listener` unless it is listed already.
    static void AddListener(IPlayerEventListener* listener);
    static void RemoveListener(IPlayerEventListener* listener);
    // Calls OnPlayerAction(action) on every listener, in list order. A listener must not
    // join or leave the bus from inside the broadcast.
    static void Trigger(std::string_view action);
    static std::size_t ListenerCount();

private:
    static std::vector<IPlayerEventListener*>& Listeners();
};

}  // namespace Corvane::Player
