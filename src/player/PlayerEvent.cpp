/*
 * Keeps the player event listeners in one shared list and broadcasts action names to them; every
 * method reaches the list through Listeners(), so joining, leaving and Trigger work on the same
 * order.
 */
#include "player/PlayerEvent.h"

#include <algorithm>

namespace Corvane::Player {

// The function-local static is built on first use, so a listener can join however early it is
// created.
std::vector<IPlayerEventListener*>& PlayerEvent::Listeners() {
    static std::vector<IPlayerEventListener*> listeners;
    return listeners;
}

void PlayerEvent::Reset() {
    Listeners() = {};
}

void PlayerEvent::AddListener(IPlayerEventListener* listener) {
    auto& list = Listeners();
    if (listener && std::find(list.begin(), list.end(), listener) == list.end())
        list.push_back(listener);
}

void PlayerEvent::RemoveListener(IPlayerEventListener* listener) {
    auto& list = Listeners();
    // std::remove only moves the kept entries forward and erase cuts the tail; a pointer that is
    // not listed changes nothing.
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void PlayerEvent::Trigger(std::string_view action) {
    // A copy, so a listener leaving in its callback cannot invalidate the walk.
    const std::vector<IPlayerEventListener*> list = Listeners();
    for (IPlayerEventListener* listener : list)
        listener->OnPlayerAction(action);
}

std::size_t PlayerEvent::ListenerCount() {
    return Listeners().size();
}

}  // namespace Corvane::Player
