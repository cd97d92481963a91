/*
 * Turns a content error into one line of text, leaving out whichever of line and path is unset.
 */
#include "platform/data/ContentError.h"

namespace Platform {

std::string ContentError::ToString() const {
    std::string s = file;
    if (line > 0)
        s += ":" + std::to_string(line);
    if (!path.empty())
        s += ": " + path;
    return s + ": " + message;
}

}  // namespace Platform
