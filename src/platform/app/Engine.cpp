/*
 * Registers the engine's services by type, makes the store and the mixer when first asked for, and
 * runs a frame as a fixed sequence of calls on those services. The static accessors go through one
 * process-wide pointer, which the constructor sets and the destructor clears. Frame also times
 * itself, splitting the total between physics, rendering and the rest.
 */
#include "platform/app/Engine.h"

#include <algorithm>
#include <chrono>

#include "platform/audio/AudioMixer.h"
#include "platform/camera/Camera.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"

namespace Platform {

namespace {
Engine* gCurrent = nullptr;
}

// The seed is read from _options because the parameter has already been moved from. A seed of 0
// draws one from std::random_device, so a repeatable run needs another value.
Engine::Engine(EngineOptions options)
    : _options(std::move(options)),
      _random(_options.randomSeed ? _options.randomSeed : std::random_device{}()) {
    PLATFORM_CHECK(!gCurrent, "one engine at a time: an engine already runs");
    gCurrent = this;
    _services.Provide(_clock);
    _services.Provide(_input);
    _services.Provide(_app);
    _services.Provide(_random);
    _services.Provide(_screen);
    _services.Provide(_meshes);
    _services.Provide(_cameras);
    _services.Provide(_assets);
    _services.Provide(_life);
    _services.Provide(_routines);
    _services.Provide(_tweens);
    _services.Provide(_animators);
    _services.Provide(_scenes);
    _services.Provide(_ui);
    _services.Provide(_ui.Sprites());
    _services.Provide(_ui.Fonts());
    // Made on first use, and the app may replace the store once it has opened the save.
    _services.ProvideOnDemand<Platform::Store>(
        [this]() -> Platform::Store& { return StoreService(); });
    _services.ProvideOnDemand<AudioMixer>([this]() -> AudioMixer& { return AudioService(); });
    ProvidePhysics(_services, physicsStep);
}

Engine::~Engine() {
    // Objects first, with their OnDisable/OnDestroy, while every service still works.
    _scenes.UnloadAll();
    _routines.StopEverything();
    _tweens.KillAll();
    _assets.Clear();
    // Cleared after the unloading above, so Get still answers inside the OnDisable and OnDestroy
    // calls made there.
    gCurrent = nullptr;
}

Engine& Engine::Get() {
    PLATFORM_CHECK(gCurrent != nullptr,
                   "no engine: asked for before an engine was made or after it was destroyed");
    return *gCurrent;
}

bool Engine::Exists() {
    return gCurrent != nullptr;
}

Platform::Store& Engine::Store() {
    return Get().StoreService();
}

Platform::Store& Engine::StoreService() {
    if (!_store)
        _store = std::make_unique<Platform::Store>(":memory:");
    return *_store;
}

bool Engine::FirstNotice(std::string_view key) {
    auto& notices = Get()._notices;
    // The transparent comparison looks the view up directly, so a repeated key builds no string.
    if (notices.contains(key))
        return false;
    notices.emplace(key);
    return true;
}

// The store held before is destroyed here, so references taken from it earlier dangle. After a
// null pointer, the next StoreService call makes an in-memory store again.
void Engine::SetStore(std::unique_ptr<Platform::Store> store) {
    _store = std::move(store);
}

AudioMixer& Engine::Audio() {
    return Get().AudioService();
}

AudioMixer& Engine::AudioService() {
    if (!_audio) {
        AudioMixerOptions o;
        o.openDevice = _options.openAudioDevice;
        o.contentDir = _options.contentDir;
        _audio = std::make_unique<AudioMixer>(o);
    }
    return *_audio;
}

namespace {

using CostClock = std::chrono::steady_clock;

double MillisecondsSince(CostClock::time_point start) {
    return std::chrono::duration<double, std::milli>(CostClock::now() - start).count();
}

}  // namespace

void Engine::Frame(float realDelta) {
    const CostClock::time_point frameStart = CostClock::now();
    FrameCosts costs;
    _clock.BeginFrame(realDelta);
    _scenes.Update();

    // Start runs before a component's first fixed step as well as before its first Update.
    _life.RunStarts();
    _ui.LayoutAll();
    _ui.ProcessPointer(_input);
    while (_clock.NextFixedStep()) {
        _life.RunFixedUpdates();
        if (physicsStep) {
            const CostClock::time_point stepStart = CostClock::now();
            physicsStep(_clock.FixedDeltaTime());
            // Added up because a frame may run several fixed steps; with none it stays 0.
            costs.physicsMs += MillisecondsSince(stepStart);
        }
    }
    _clock.EndFixedSteps();

    // Catches components that appeared during the pointer pass or the fixed steps, so their Start
    // still precedes their first Update.
    _life.RunStarts();
    _life.RunUpdates();

    _routines.ResumeFrameWaits(_clock.FrameCount(), _clock.Time(), _clock.UnscaledTime());
    _tweens.Update(_clock.DeltaTime(), _clock.UnscaledDeltaTime());
    _animators.Update(_clock.DeltaTime());

    _life.RunLateUpdates();
    // After every LateUpdate, so a camera rig moved there is followed in the same frame.
    Camera::FollowVirtualCameras(_services);
    _ui.LayoutAll();

    if (render) {
        const CostClock::time_point renderStart = CostClock::now();
        render();
        costs.renderMs = MillisecondsSince(renderStart);
    }

    _routines.ResumeEndOfFrame(_clock.FrameCount());
    _life.RunDeferredDestroys();
    // Tests the pointer instead of calling AudioService, which would create the mixer.
    if (_audio)
        _audio->Update(_clock.UnscaledDeltaTime());
    _input.EndFrame();
    // For example, 10 ms in all with 3 of physics and 4 of rendering leaves 3 of logic. The lower
    // bound keeps rounding from giving a tiny negative figure.
    costs.logicMs = std::max(0.0, MillisecondsSince(frameStart) - costs.physicsMs - costs.renderMs);
    // Stored at the end, so LastFrameCosts read during a frame gives the previous frame's figures.
    _frameCosts = costs;
}

}  // namespace Platform
