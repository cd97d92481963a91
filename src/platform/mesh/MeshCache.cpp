/*
 * Builds each primitive or model mesh on first request and hands out shared pointers to that one
 * copy afterwards.
 */
#include "platform/mesh/MeshCache.h"

#include "platform/mesh/Model.h"

namespace Platform {

std::shared_ptr<const Mesh> MeshCache::Primitive(PrimitiveType type) {
    auto i = static_cast<std::size_t>(type);
    if (i >= _primitives.size())
        return nullptr;
    if (!_primitives[i])
        _primitives[i] = std::make_shared<const Mesh>(MakePrimitive(type));
    return _primitives[i];
}

std::shared_ptr<const Mesh> MeshCache::ForModel(const Model& model) {
    // Keyed by address, so later edits to the model do not rebuild its mesh.
    auto& slot = _models[&model];
    if (!slot)
        slot = std::make_shared<const Mesh>(model.Build());
    return slot;
}

}  // namespace Platform
