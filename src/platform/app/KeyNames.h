#pragma once
// The names the game knows keys by ("LeftShift", "S", "Escape", "Space", "1", ...): the
// window runner translates SDL keys into them and input scripts are checked against
// them, so a script can only press keys a keyboard can.

#include <SDL_keycode.h>

#include <span>
#include <string>
#include <string_view>

namespace Platform {

// Empty for keys the game has no name for.
std::string KeyNameFromSdl(SDL_Keycode key);
bool IsKnownKeyName(std::string_view name);
std::span<const std::string_view> KnownKeyNames();

}  // namespace Platform
