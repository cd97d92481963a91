#pragma once
// Maps the objects and components of an original tree to their copies, so references
// inside a copied tree can be pointed at the copy.

#include <unordered_map>

#include "platform/object/EngineObject.h"

namespace Platform {

class CloneMap {
public:
    void Add(const EngineObject* from, EngineObject* to) { _map[from] = to; }
    EngineObject* Find(const EngineObject* from) const {
        auto it = _map.find(from);
        return it == _map.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const EngineObject*, EngineObject*> _map;
};

}  // namespace Platform
