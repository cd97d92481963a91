#pragma once
// Maps the objects and components of an original tree to their copies while the tree is
// copied: each is added once, then every reference field looks its target up.
//
// The map is kept on the originals' life tokens rather than in a table: a reference
// field reads its target's token to see it is alive, so the look-up that follows costs
// nothing more, and a copy allocates nothing for its map. A table of addresses was a
// seventh of copying a template, and once the template outgrew the cache, most of the
// time a bigger template cost beyond its size. Each map stamps with its own generation,
// so entries of an earlier copy never answer a later one.

#include <cstdint>

#include "platform/object/EngineObject.h"

namespace Platform {

class CloneMap {
public:
    CloneMap() : _generation(NextGeneration()) {}
    CloneMap(const CloneMap&) = delete;
    CloneMap& operator=(const CloneMap&) = delete;

    void Add(const EngineObject* from, EngineObject* to) {
        LifeToken& token = *from->Token();
        token.cloneGeneration = _generation;
        token.clone = to;
    }

    // The copy of `from`, or null when `from` is not part of the copied tree.
    EngineObject* Find(const EngineObject* from) const {
        if (!from)
            return nullptr;
        const LifeToken& token = *from->Token();
        return token.cloneGeneration == _generation ? token.clone : nullptr;
    }

private:
    static std::uint32_t NextGeneration();
    std::uint32_t _generation;
};

}  // namespace Platform
