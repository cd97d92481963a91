#pragma once
// Visits every object of the running scenes that is active in the hierarchy (the loaded
// scenes in load order, then the scene of objects that survive loads), depth first.

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace Platform {

template <typename Visit>
void VisitActiveObjects(SceneManager& scenes, Visit&& visit) {
    auto walk = [&](auto& self, GameObject& object) -> void {
        if (!object.ActiveInHierarchy())
            return;
        visit(object);
        for (auto& child : object.Children())
            self(self, *child);
    };
    for (auto& scene : scenes.LoadedScenes())
        for (auto& root : scene->Roots())
            walk(walk, *root);
    for (auto& root : scenes.PersistentScene().Roots())
        walk(walk, *root);
}

}  // namespace Platform
