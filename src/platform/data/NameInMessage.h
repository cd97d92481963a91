#pragma once
// How a name read from content (a key, a type, a scene, a reference) appears in an error
// line. A file can hold a key of 50 MB; echoed whole it buries the line it was meant to
// explain, so a long name is cut after the first bytes a reader would look at.

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

inline constexpr std::size_t kNameShownBytes = 64;

// The name, or its first bytes followed by "…" when it is longer than kNameShownBytes.
// The cut never splits a UTF-8 sequence.
inline std::string Shortened(std::string_view name) {
    if (name.size() <= kNameShownBytes)
        return std::string(name);
    std::size_t cut = kNameShownBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(name.substr(0, cut)) + "\u2026";
}

// The name in double quotes, shortened, with its length when it was cut:
// "Player" or "aaaa…" (52428800 bytes).
inline std::string Quoted(std::string_view name) {
    std::string s = "\"" + Shortened(name) + "\"";
    if (name.size() > kNameShownBytes)
        s += " (" + std::to_string(name.size()) + " bytes)";
    return s;
}

}  // namespace Platform
