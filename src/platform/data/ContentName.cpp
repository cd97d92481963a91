/*
 * Walks the slash-separated name segment by segment and refuses it at the first bad one.
 */
#include "platform/data/ContentName.h"

namespace Platform {

bool ValidContentName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The <= keeps a trailing slash from slipping through: "a/" gives start 2, equal to the size,
    // and the empty last segment is refused.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::string_view seg = name.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty() || seg == "." || seg == "..")
            return false;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return true;
}

}  // namespace Platform
