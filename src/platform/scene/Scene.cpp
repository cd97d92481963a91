/*
 * Owns the root objects of one scene and moves whole trees in and out of it. The two add methods
 * set ownership and scene pointers before RefreshActive runs, and trees leave through DetachRoot
 * or DestroyAll. Order in _roots matters: look-ups and teardown both walk it from the front.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/log/Check.h"

namespace Platform {

Scene::~Scene() {
    DestroyAll();
}

GameObject& Scene::CreateObject(std::string name) {
    return AddRoot(GameObject::Create(std::move(name)));
}

GameObject& Scene::AddRoot(std::unique_ptr<GameObject> root) {
    PLATFORM_CHECK(!root->BeingDestroyed(), "AddRoot of \"{}\", which is destroyed", root->Name());
    // Taken before the move below, which leaves `root` null.
    GameObject& r = *root;
    r._parent = nullptr;
    _roots.push_back(std::move(root));
    r.SetSceneRecursive(this);
    r.RefreshActive();
    return r;
}

void Scene::AddRoots(std::vector<std::unique_ptr<GameObject>> roots) {
    std::vector<GameObject*> added;
    for (auto& r : roots) {
        r->_parent = nullptr;
        r->SetSceneRecursive(this);
        added.push_back(r.get());
        _roots.push_back(std::move(r));
    }
    // Waking one tree may destroy a later one, so its raw pointer in `added` could dangle. The
    // shared tokens outlive their objects and tell which are still there to wake.
    std::vector<std::shared_ptr<LifeToken>> tokens;
    for (GameObject* r : added)
        tokens.push_back(r->Token());
    for (std::size_t i = 0; i < added.size(); ++i) {
        if (tokens[i]->alive)
            added[i]->RefreshActive();
    }
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* root) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [&](auto& p) { return p.get() == root; });
    if (it == _roots.end())
        return nullptr;
    auto owned = std::move(*it);
    _roots.erase(it);
    if (owned->IsAlive())
        owned->LeaveScene();
    return owned;
}

GameObject* Scene::Find(std::string_view path) const {
    // For "A/B/C" the head is "A" and "B/C" goes to that root's own Find. The first live root with
    // a matching name decides the result, even when it is null.
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : _roots) {
        if (r->Name() == head && r->IsAlive()) {
            return slash == std::string_view::npos ? r.get() : r->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

void Scene::DestroyAll() {
    // Roots in order; a handler that creates objects during teardown gets them torn
    // down too.
    while (!_roots.empty()) {
        // Iterates a snapshot, because a handler that adds a root may reallocate _roots.
        std::vector<GameObject*> roots;
        for (auto& r : _roots)
            roots.push_back(r.get());
        for (GameObject* r : roots) {
            if (r->IsAlive())
                r->TearDown();
        }
        std::erase_if(_roots, [](auto& r) { return !r->IsAlive(); });
    }
}

}  // namespace Platform
