#pragma once
// The engine: owner of every engine service and of the frame loop. It provides its
// services in a ServiceRegistry that each of its scenes holds, so engine code reaches a
// service through what owns the caller (its object, its scene), never through a
// process-wide engine. One engine exists at a time (the app's, or a test's); the static
// accessors below are for the layers above the engine, which run under that one engine.
//
// One frame, in order:
//   1. input and window events are delivered (by the runner, before Frame)
//   1b. the interface's layout pass, then the pointer's notifications to interface
//      elements (after Start of new components, so they hear their first press)
//   2. fixed steps due by the accumulator: FixedUpdate, then the physics step
//   3. Start for components that have not started, then Update (Start also runs
//      before step 2, so a component's first fixed step follows its Start)
//   4. routines waiting for the next frame, game or real seconds, or a condition
//   5. tweens (game-time ones by the scaled delta, independent ones by real time),
//      then the animators (graphs, poses and clip events, by the scaled delta)
//   6. LateUpdate, then the interface's layout pass (so the renderer and the dump read
//      rectangles placed after this frame's changes)
//   7. render (skipped headless)
//   8. routines waiting for the end of the frame; deferred destroys
// Pending scene loads advance at the start of the frame, before step 2.

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/animation/AnimatorSystem.h"
#include "platform/app/AppServices.h"
#include "platform/camera/CameraRegistry.h"
#include "platform/data/DataAsset.h"
#include "platform/display/Screen.h"
#include "platform/input/Input.h"
#include "platform/mesh/MeshCache.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/random/Random.h"
#include "platform/routine/Routine.h"
#include "platform/scene/LifeCycle.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Clock.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

class AudioMixer;
class Store;

// Where the last frame's time went on the CPU, in milliseconds: the physics steps, the
// render hook, and the rest of the frame (the game's logic).
struct FrameCosts {
    double logicMs = 0.0;
    double physicsMs = 0.0;
    double renderMs = 0.0;
};

struct EngineOptions {
    std::filesystem::path contentDir;
    // False: no audio device; sounds keep time with the frame clock in silence and no clip
    // is ever converted (headless runs, tests that do not listen).
    bool openAudioDevice = true;
    unsigned randomSeed = 0;  // 0: seeded from the system
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; asking when there is none fails a PLATFORM_CHECK.
    static Engine& Get();
    static bool Exists();

    static Platform::Clock& Clock() { return Get()._clock; }
    static Platform::Input& Input() { return Get()._input; }
    static SceneManager& Scenes() { return Get()._scenes; }
    static RoutineScheduler& Routines() { return Get()._routines; }
    static TweenEngine& Tweens() { return Get()._tweens; }
    static AnimatorSystem& Animators() { return Get()._animators; }
    static LifeCycle& Life() { return Get()._life; }
    static AssetRegistry& Assets() { return Get()._assets; }
    static Platform::Random& Random() { return Get()._random; }
    static AppServices& App() { return Get()._app; }
    static UiSystem& Ui() { return Get()._ui; }
    // The player's saved data; an in-memory store until the app opens its database.
    static Platform::Store& Store();
    static AudioMixer& Audio();

    // True the first time `key` is given while this engine lives: for a warning said once a
    // run (a missing module, say) where every call would bury the log.
    static bool FirstNotice(std::string_view key);

    void SetStore(std::unique_ptr<Platform::Store> store);
    const EngineOptions& Options() const { return _options; }
    // Every service above, by type (what the engine's scenes hand to their objects).
    ServiceRegistry& Services() { return _services; }

    // Runs one frame that lasted `realDelta` seconds of real time.
    void Frame(float realDelta);
    const FrameCosts& LastFrameCosts() const { return _frameCosts; }

    // Hooks for services that live outside the core loop.
    std::function<void(float fixedDelta)> physicsStep;
    std::function<void()> render;

private:
    Platform::Store& StoreService();
    AudioMixer& AudioService();

    EngineOptions _options;
    ServiceRegistry _services;  // first: it outlives every service it points at
    Platform::Clock _clock;
    Platform::Input _input;
    AppServices _app;
    Platform::Random _random;
    Platform::Screen _screen;  // the window runner keeps it at the window's size
    MeshCache _meshes;
    CameraRegistry _cameras;
    AssetRegistry _assets;
    LifeCycle _life;
    RoutineScheduler _routines{_clock};
    TweenEngine _tweens;
    AnimatorSystem _animators;
    UiSystem _ui{_options.contentDir};
    std::unique_ptr<Platform::Store> _store;
    std::unique_ptr<AudioMixer> _audio;
    std::set<std::string, std::less<>> _notices;
    FrameCosts _frameCosts;
    SceneManager _scenes{_services};  // last: its objects go first, while the services exist
};

}  // namespace Platform
