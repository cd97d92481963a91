/*
 * Translates SDL keycodes to key names, and checks and lists those names. Translation reads three
 * constant tables, while the check and the list read one vector joined from the same three, so
 * every non-empty name the translation returns also passes the check. A key added to a table thus
 * becomes known to all of them.
 */
#include "platform/app/KeyNames.h"

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

struct NamedKey {
    SDL_Keycode key;
    std::string_view name;
};

// Letters and digits are named by their character; the rest follow the names game
// code already uses ("LeftShift", "Escape").
constexpr NamedKey kNamedKeys[] = {
    {SDLK_LSHIFT, "LeftShift"},
    {SDLK_RSHIFT, "RightShift"},
    {SDLK_LCTRL, "LeftControl"},
    {SDLK_RCTRL, "RightControl"},
    {SDLK_LALT, "LeftAlt"},
    {SDLK_RALT, "RightAlt"},
    {SDLK_ESCAPE, "Escape"},
    {SDLK_SPACE, "Space"},
    {SDLK_RETURN, "Return"},
    {SDLK_KP_ENTER, "KeypadEnter"},
    {SDLK_TAB, "Tab"},
    {SDLK_BACKSPACE, "Backspace"},
    {SDLK_DELETE, "Delete"},
    {SDLK_UP, "UpArrow"},
    {SDLK_DOWN, "DownArrow"},
    {SDLK_LEFT, "LeftArrow"},
    {SDLK_RIGHT, "RightArrow"},
    {SDLK_F1, "F1"},
    {SDLK_F2, "F2"},
    {SDLK_F3, "F3"},
    {SDLK_F4, "F4"},
    {SDLK_F5, "F5"},
    {SDLK_F6, "F6"},
    {SDLK_F7, "F7"},
    {SDLK_F8, "F8"},
    {SDLK_F9, "F9"},
    {SDLK_F10, "F10"},
    {SDLK_F11, "F11"},
    {SDLK_F12, "F12"},
};

// Indexed by distance from SDLK_a, so the order must stay alphabetical: SDLK_d is 3 past SDLK_a
// and gives "D".
constexpr std::string_view kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                         "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                         "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr std::string_view kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Built on the first call and kept for the rest of the run, so spans handed out over it stay
// valid; the views point at string literals.
const std::vector<std::string_view>& AllNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> v(std::begin(kLetters), std::end(kLetters));
        v.insert(v.end(), std::begin(kDigits), std::end(kDigits));
        for (const auto& k : kNamedKeys)
            v.push_back(k.name);
        return v;
    }();
    return names;
}

}  // namespace

std::string KeyNameFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return std::string(kLetters[key - SDLK_a]);
    if (key >= SDLK_0 && key <= SDLK_9)
        return std::string(kDigits[key - SDLK_0]);
    for (const auto& k : kNamedKeys) {
        if (k.key == key)
            return std::string(k.name);
    }
    return {};
}

bool IsKnownKeyName(std::string_view name) {
    const auto& names = AllNames();
    // The match is exact, case included: "S" is known, "s" is not.
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::span<const std::string_view> KnownKeyNames() {
    return AllNames();
}

}  // namespace Platform
