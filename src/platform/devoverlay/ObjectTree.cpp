/*
 * Takes a snapshot of the loaded scenes as nested nodes. BuildObjectTree hands each scene to
 * SceneOf, which starts NodeOf at every root, and NodeOf calls itself for the children, so
 * recursion goes as deep as the hierarchy. Names are copied, while object and component pointers
 * are borrowed from the scene and own nothing.
 */
#include "platform/devoverlay/ObjectTree.h"

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {

namespace {

ObjectNode NodeOf(GameObject& object) {
    ObjectNode node;
    node.object = &object;
    node.name = object.Name();
    node.activeSelf = object.ActiveSelf();
    for (const auto& c : object.Components()) {
        // The null test has to come first, since IsLiveComponent is given the dereferenced
        // pointer.
        if (!c || !IsLiveComponent(*c))
            continue;
        ComponentNode entry;
        entry.component = c.get();
        entry.type = c->Type();
        // An unregistered type still gets a label, made from its runtime type, and keeps
        // entry.type null.
        entry.typeName = entry.type ? entry.type->name : DescribeType(typeid(*c));
        node.components.push_back(std::move(entry));
    }
    node.children.reserve(object.Children().size());
    for (const auto& child : object.Children())
        node.children.push_back(NodeOf(*child));
    return node;
}

SceneNode SceneOf(const Scene& scene, bool persistent) {
    SceneNode node;
    node.name = scene.Name();
    node.persistent = persistent;
    node.roots.reserve(scene.Roots().size());
    for (const auto& root : scene.Roots())
        node.roots.push_back(NodeOf(*root));
    return node;
}

}  // namespace

std::vector<SceneNode> BuildObjectTree(SceneManager& scenes) {
    std::vector<SceneNode> out;
    for (const auto& scene : scenes.LoadedScenes())
        out.push_back(SceneOf(*scene, false));
    const Scene& persistent = scenes.PersistentScene();
    if (!persistent.Roots().empty())
        out.push_back(SceneOf(persistent, true));
    return out;
}

}  // namespace Platform
