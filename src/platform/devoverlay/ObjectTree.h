#pragma once
// What the developer overlay shows of the loaded scenes: each scene's object trees, each
// object's components by their registered type name. Fields are read when asked for
// (ComponentFields.h), so a tree of thousands of objects costs names and pointers only.
// A tree is built anew for each frame it is shown; its pointers are good for that frame.

#include <string>
#include <vector>

namespace Platform {

class Component;
class GameObject;
class SceneManager;
struct TypeInfo;

struct ComponentNode {
    Component* component = nullptr;
    const TypeInfo* type = nullptr;  // null for a type the registry does not know
    std::string typeName;
};

struct ObjectNode {
    GameObject* object = nullptr;
    std::string name;
    bool activeSelf = true;
    std::vector<ComponentNode> components;
    std::vector<ObjectNode> children;
};

struct SceneNode {
    std::string name;
    bool persistent = false;  // the scene that survives loads
    std::vector<ObjectNode> roots;
};

// Every loaded scene in load order, then the one that survives loads when it holds
// anything; trees in sibling order, inactive objects and components included, components
// already destroyed (waiting for the end of the frame) left out.
std::vector<SceneNode> BuildObjectTree(SceneManager& scenes);

}  // namespace Platform
