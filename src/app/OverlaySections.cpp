/*
 * Supplies the developer overlay with two titled sections, each given as a function that reads the
 * live state when called, so the table itself holds no data.
 */
#include "app/OverlaySections.h"

#include "core/GameManager.h"
#include "corvane/CorvaneDump.h"
#include "platform/app/Engine.h"
#include "platform/data/EnumNames.h"
#include "platform/store/Store.h"

namespace Corvane::App {

namespace {

Platform::Json GameState() {
    Platform::Json state = Platform::Json::object();
    // The instance may be null, in which case a plain text takes the place of the state's name.
    const Tessel::Core::GameManager* game = Tessel::Core::GameManager::Instance();
    state["state"] = game ? Platform::EnumName(game->CurrentState()) : "no game manager";
    state["scene"] = Platform::Engine::Scenes().ActiveScene().Name();
    state["game"] = CorvaneDumpSection();
    return state;
}

// "kv" and "prefs", each key to its value with its type.
Platform::Json SavedValues() {
    Platform::Json stores = Platform::Json::object();
    for (const Platform::Store::Entry& e : Platform::Engine::Store().Entries()) {
        // The store hands out its values as numbers together with a type name. The conversion
        // restores the type, so a stored 1 shows as true for "bool" and as a whole number for
        // "int"; other types stay as they are.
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
