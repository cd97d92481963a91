#pragma once
// Meshes shared by every filter that shows the same thing: one unit box for every box of
// a level, one built mesh per model. The engine provides one cache to its scenes; a
// filter outside any engine builds its own mesh instead.

#include <array>
#include <map>
#include <memory>

#include "platform/mesh/Mesh.h"
#include "platform/mesh/Primitives.h"

namespace Platform {

class Model;

class MeshCache {
public:
    std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    // Built on first use; models are data assets and live as long as the engine.
    std::shared_ptr<const Mesh> ForModel(const Model& model);

private:
    std::array<std::shared_ptr<const Mesh>, 7> _primitives;
    std::map<const Model*, std::shared_ptr<const Mesh>> _models;
};

}  // namespace Platform
