#pragma once
// Loaded scenes, the active scene, the scene of objects that survive loads, and
// asynchronous scene loads by name or build index. A load builds the whole scene
// before anything changes: progress reaches 0.9 when it is ready, and the switch to
// it happens on the following frame (progress 1, done). A scene whose content is
// refused never replaces the current one.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event/Event.h"
#include "platform/scene/Scene.h"

namespace Platform {

enum class LoadSceneMode { Single, Additive };
const char* LoadSceneModeName(LoadSceneMode mode);

class AsyncOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool Failed() const { return _failed; }
    const std::string& SceneName() const { return _sceneName; }
    int BuildIndex() const { return _buildIndex; }

private:
    friend class SceneManager;
    enum class Stage { Queued, Ready, Finished };
    Stage _stage = Stage::Queued;
    std::string _sceneName;
    int _buildIndex = -1;
    LoadSceneMode _mode = LoadSceneMode::Single;
    float _progress = 0.0f;
    bool _done = false;
    bool _failed = false;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

// Where scenes come from (the content manifest, in the app).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual int SceneCount() const = 0;
    virtual int BuildIndexOf(std::string_view name) const = 0;  // -1 when unknown
    virtual std::string NameAt(int buildIndex) const = 0;
    // Builds the dormant roots of a scene; false when its content is refused (the
    // source has already reported why).
    virtual bool Build(int buildIndex, std::vector<std::unique_ptr<GameObject>>& roots) = 0;
};

class SceneManager {
public:
    // Every scene made here runs under `services`, which outlives the manager.
    explicit SceneManager(ServiceRegistry& services);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    ServiceRegistry& Services() const { return _services; }

    void SetSource(SceneSource* source) { _source = source; }
    SceneSource* Source() const { return _source; }

    // The active scene; an empty "Untitled" scene exists until one is loaded.
    Scene& ActiveScene();
    void SetActiveScene(Scene& scene) { _active = &scene; }
    Scene& CreateScene(std::string name, int buildIndex = -1);
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return _scenes; }
    Scene& PersistentScene() { return *_persistent; }

    // Moves the root of `object`'s tree into the scene that survives loads.
    void DontDestroyOnLoad(GameObject& object);

    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Builds and switches at once (the first scene of a run). False when refused.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

    // Scene name and load mode, after the new scene's objects are awake.
    Event<Scene&, LoadSceneMode> OnSceneLoaded;

    // Advances pending loads; called by the frame loop once per frame.
    void Update();
    bool Loading() const { return !_pending.empty(); }

    template <typename T>
    T* FindFirst(bool includeInactive = false) const {
        if (T* t = _persistent->FindFirst<T>(includeInactive))
            return t;
        for (auto& s : _scenes) {
            if (T* t = s->FindFirst<T>(includeInactive))
                return t;
        }
        return nullptr;
    }

    void UnloadAll();

private:
    std::shared_ptr<AsyncOperation> Queue(int buildIndex, std::string name, LoadSceneMode mode);
    bool BuildInto(AsyncOperation& op);
    void Activate(AsyncOperation& op);
    void DestroyLoadedScenes();

    ServiceRegistry& _services;
    SceneSource* _source = nullptr;
    std::unique_ptr<Scene> _persistent;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _active = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> _pending;
};

}  // namespace Platform
