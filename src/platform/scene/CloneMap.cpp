#include "platform/scene/CloneMap.h"

namespace Platform {

std::uint32_t CloneMap::NextGeneration() {
    // Zero is the generation of tokens never stamped. Wrapping takes four billion
    // copies; a token stamped that long ago and never since is the only one that could
    // be mistaken for part of a later copy.
    static std::uint32_t last = 0;
    if (++last == 0)
        ++last;
    return last;
}

}  // namespace Platform
