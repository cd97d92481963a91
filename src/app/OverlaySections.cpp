#include "app/OverlaySections.h"

#include "core/GameManager.h"
#include "corvane/CorvaneDump.h"
#include "platform/app/Engine.h"
#include "platform/store/Store.h"

namespace Corvane::App {

namespace {

const char* StateName(Tessel::Core::GameState state) {
    using Tessel::Core::GameState;
    switch (state) {
        case GameState::None:
            return "None";
        case GameState::PreGame:
            return "PreGame";
        case GameState::InGame:
            return "InGame";
        case GameState::Win:
            return "Win";
        case GameState::Lose:
            return "Lose";
    }
    return "unknown";
}

Platform::Json GameState() {
    Platform::Json state = Platform::Json::object();
    const Tessel::Core::GameManager* game = Tessel::Core::GameManager::Instance();
    state["state"] = game ? StateName(game->CurrentState()) : "no game manager";
    state["scene"] = Platform::Engine::Scenes().ActiveScene().Name();
    state["game"] = CorvaneDumpSection();
    return state;
}

// "kv" and "prefs", each key to its value with its type.
Platform::Json SavedValues() {
    Platform::Json stores = Platform::Json::object();
    for (const Platform::Store::Entry& e : Platform::Engine::Store().Entries()) {
        Platform::Json value;
        if (e.type == "bool")
            value = e.value != 0.0;
        else if (e.type == "int")
            value = static_cast<long long>(e.value);
        else
            value = e.value;
        stores[e.store][e.key] = std::move(value);
    }
    return stores;
}

}  // namespace

std::vector<Platform::OverlaySection> OverlaySections() {
    return {{"Game state", &GameState}, {"Saved values", &SavedValues}};
}

}  // namespace Corvane::App
