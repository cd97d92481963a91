/*
 * Keeps the loaded scenes, the active one and a persistent one, and turns load requests into
 * scenes in two steps. BuildInto fills an operation with roots from the source, then Activate
 * makes the scene and wakes them. LoadScene runs both steps within one call, while LoadSceneAsync
 * queues an operation that Update moves on by one step per call. The operation carries roots,
 * stage and progress between the steps.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace Platform {

const char* LoadSceneModeName(LoadSceneMode mode) {
    return mode == LoadSceneMode::Single ? "Single" : "Additive";
}

SceneManager::SceneManager(ServiceRegistry& services)
    : _services(services),
      _persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1, services)) {}

SceneManager::~SceneManager() {
    // Runs while the members still exist, so teardown handlers can still reach the manager.
    UnloadAll();
}

Scene& SceneManager::ActiveScene() {
    if (!_active)
        _active = &CreateScene("Untitled");
    return *_active;
}

Scene& SceneManager::CreateScene(std::string name, int buildIndex) {
    _scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex, _services));
    Scene& s = *_scenes.back();
    if (!_active)
        _active = &s;
    return s;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    // Only roots sit in a scene's list, so passing a child moves its whole tree.
    while (root->Parent())
        root = root->Parent();
    Scene* from = root->GetScene();
    if (!from || from == _persistent.get())
        return;
    // Moved without passing through dormancy: the object stays awake and enabled.
    auto& roots = const_cast<std::vector<std::unique_ptr<GameObject>>&>(from->Roots());
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == root; });
    if (it == roots.end())
        return;
    // Only the owning pointer changes lists; the object keeps its address, so `root` stays valid
    // for the last line.
    auto owned = std::move(*it);
    roots.erase(it);
    auto& dest = const_cast<std::vector<std::unique_ptr<GameObject>>&>(_persistent->Roots());
    dest.push_back(std::move(owned));
    root->SetSceneRecursive(_persistent.get());
}

std::shared_ptr<AsyncOperation> SceneManager::Queue(int buildIndex, std::string name,
                                                    LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->_buildIndex = buildIndex;
    op->_sceneName = std::move(name);
    op->_mode = mode;
    // A negative index gives an operation that is already done and failed and never enters
    // _pending. Callers thus get a non-null operation to poll even for an unknown scene.
    if (buildIndex < 0) {
        op->_failed = op->_done = true;
        op->_stage = AsyncOperation::Stage::Finished;
        return op;
    }
    _pending.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
    int index = _source ? _source->BuildIndexOf(name) : -1;
    if (index < 0)
        Log::Error("Scene \"{}\" cannot be loaded: it is not in the scene manifest", name);
    return Queue(index, std::string(name), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (!_source || buildIndex < 0 || buildIndex >= _source->SceneCount()) {
        Log::Error("Scene with build index {} cannot be loaded: the manifest has {} scenes",
                   buildIndex, _source ? _source->SceneCount() : 0);
        return Queue(-1, "", mode);
    }
    return Queue(buildIndex, _source->NameAt(buildIndex), mode);
}

bool SceneManager::BuildInto(AsyncOperation& op) {
    // Roots are collected locally, so whatever a refused build left behind is freed on return and
    // the operation keeps none of it.
    std::vector<std::unique_ptr<GameObject>> roots;
    if (!_source || !_source->Build(op._buildIndex, roots)) {
        Log::Error("Scene \"{}\" was refused; the current scene stays", op._sceneName);
        op._failed = op._done = true;
        op._stage = AsyncOperation::Stage::Finished;
        return false;
    }
    op._roots = std::move(roots);
    op._progress = 0.9f;
    op._stage = AsyncOperation::Stage::Ready;
    return true;
}

void SceneManager::Activate(AsyncOperation& op) {
    // Old scenes go first, so their objects are gone when the new ones wake.
    if (op._mode == LoadSceneMode::Single)
        DestroyLoadedScenes();
    // The scene is listed, and made active where that applies, before its objects wake. An Awake
    // that asks for the active scene during a Single load therefore gets the new one, not a fresh
    // "Untitled".
    _scenes.push_back(std::make_unique<Scene>(op._sceneName, op._buildIndex, _services));
    Scene& scene = *_scenes.back();
    if (op._mode == LoadSceneMode::Single || !_active)
        _active = &scene;
    scene.AddRoots(std::move(op._roots));
    op._roots.clear();
    op._progress = 1.0f;
    op._done = true;
    op._stage = AsyncOperation::Stage::Finished;
    // Comes last, so listeners see an operation that is done and objects that are awake.
    OnSceneLoaded.Invoke(scene, op._mode);
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    int index = _source ? _source->BuildIndexOf(name) : -1;
    if (index < 0) {
        Log::Error("Scene \"{}\" cannot be loaded: it is not in the scene manifest", name);
        return false;
    }
    return LoadScene(index, mode);
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (!_source || buildIndex < 0 || buildIndex >= _source->SceneCount()) {
        Log::Error("Scene with build index {} cannot be loaded", buildIndex);
        return false;
    }
    // A local operation that never enters _pending, so it neither waits for queued loads nor shows
    // in Loading().
    AsyncOperation op;
    op._buildIndex = buildIndex;
    op._sceneName = _source->NameAt(buildIndex);
    op._mode = mode;
    if (!BuildInto(op))
        return false;
    Activate(op);
    return true;
}

void SceneManager::Update() {
    // One step of the oldest pending load per frame: build, then switch.
    while (!_pending.empty() && _pending.front()->_done)
        _pending.erase(_pending.begin());
    if (_pending.empty())
        return;
    // A copy of the shared pointer, since handlers run by Activate may queue more loads or call
    // UnloadAll, which clears _pending. The operation must outlive that.
    auto op = _pending.front();
    // A lone load takes two calls: the first goes from Queued to Ready at 0.9, the second
    // activates it at 1. Two queued loads take four calls, and a refused build ends after one.
    if (op->_stage == AsyncOperation::Stage::Queued) {
        BuildInto(*op);
    } else if (op->_stage == AsyncOperation::Stage::Ready) {
        Activate(*op);
    }
    if (op->_done)
        std::erase(_pending, op);
}

void SceneManager::DestroyLoadedScenes() {
    // The list is moved out and _active cleared before any handler runs. A scene created during
    // teardown then lands in the new _scenes and does not disturb this loop. The old scenes are
    // freed only after all of them are torn down.
    auto old = std::move(_scenes);
    _scenes.clear();
    _active = nullptr;
    for (auto& s : old)
        s->DestroyAll();
}

void SceneManager::UnloadAll() {
    // Dropped first, so no queued load can bring a scene back. An operation still waiting here
    // stays not done for whoever holds it. Persistent objects go last and so outlast those of the
    // loaded scenes.
    _pending.clear();
    DestroyLoadedScenes();
    if (_persistent)
        _persistent->DestroyAll();
}

}  // namespace Platform
