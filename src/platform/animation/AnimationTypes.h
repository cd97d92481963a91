#pragma once
// The animation folder's registered types: clips and graphs (data assets) and the
// animator (a component). Behaviour types attached to graph states belong to whoever
// writes them and register with their own layer.

namespace Platform {

class TypeRegistry;

void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace Platform
