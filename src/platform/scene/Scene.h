#pragma once
// A scene: a named set of root objects with a build index (its place in the content
// manifest, -1 for scenes built in code). A scene runs under the services of the engine
// that made it; its objects and their components reach those services through it.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"

namespace Platform {

class ServiceRegistry;

class Scene {
public:
    Scene(std::string name, int buildIndex, ServiceRegistry& services)
        : _name(std::move(name)), _buildIndex(buildIndex), _services(services) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    ServiceRegistry& Services() const { return _services; }

    // A new, active, awake root object.
    GameObject& CreateObject(std::string name);
    // Adds a dormant tree as the last root and wakes it.
    GameObject& AddRoot(std::unique_ptr<GameObject> root);
    // Adds several dormant trees, then wakes them in order; every tree already belongs
    // to the scene when the first Awake runs, so look-ups across them work.
    void AddRoots(std::vector<std::unique_ptr<GameObject>> roots);
    std::unique_ptr<GameObject> DetachRoot(GameObject* root);

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
    GameObject* Find(std::string_view path) const;

    // Runs OnDisable/OnDestroy for every object at once and frees them.
    void DestroyAll();

    template <typename T>
    T* FindFirst(bool includeInactive = false) const {
        for (auto& r : _roots) {
            if (T* t = r->GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }

private:
    friend class GameObject;
    std::string _name;
    int _buildIndex;
    ServiceRegistry& _services;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace Platform
