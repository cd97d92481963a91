#include "platform/app/Engine.h"

#include <cassert>

#include "platform/audio/AudioMixer.h"
#include "platform/log/Log.h"
#include "platform/store/Store.h"

namespace Platform {

namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(EngineOptions options)
    : _options(std::move(options)),
      _random(_options.randomSeed ? _options.randomSeed : std::random_device{}()) {
    assert(!gCurrent && "one engine at a time");
    gCurrent = this;
}

Engine::~Engine() {
    // Objects first, with their OnDisable/OnDestroy, while every service still works.
    _scenes.UnloadAll();
    _routines.StopEverything();
    _tweens.KillAll();
    _assets.Clear();
    gCurrent = nullptr;
}

Engine& Engine::Get() {
    assert(gCurrent && "no engine");
    return *gCurrent;
}

bool Engine::Exists() {
    return gCurrent != nullptr;
}

Platform::Store& Engine::Store() {
    Engine& e = Get();
    if (!e._store)
        e._store = std::make_unique<Platform::Store>(":memory:");
    return *e._store;
}

void Engine::SetStore(std::unique_ptr<Platform::Store> store) {
    _store = std::move(store);
}

AudioMixer& Engine::Audio() {
    Engine& e = Get();
    if (!e._audio) {
        AudioMixerOptions o;
        o.openDevice = e._options.openAudioDevice;
        o.contentDir = e._options.contentDir;
        e._audio = std::make_unique<AudioMixer>(o);
    }
    return *e._audio;
}

void Engine::Frame(float realDelta) {
    _clock.BeginFrame(realDelta);
    _scenes.Update();

    // Start runs before a component's first fixed step as well as before its first Update.
    _life.RunStarts();
    while (_clock.NextFixedStep()) {
        _life.RunFixedUpdates();
        if (physicsStep)
            physicsStep(_clock.FixedDeltaTime());
    }
    _clock.EndFixedSteps();

    _life.RunStarts();
    _life.RunUpdates();

    _routines.ResumeFrameWaits(_clock.FrameCount(), _clock.Time(), _clock.UnscaledTime());
    _tweens.Update(_clock.DeltaTime(), _clock.UnscaledDeltaTime());
    _animators.Update(_clock.DeltaTime());

    _life.RunLateUpdates();

    if (render)
        render();

    _routines.ResumeEndOfFrame(_clock.FrameCount());
    _life.RunDeferredDestroys();
    if (_audio)
        _audio->Update(_clock.UnscaledDeltaTime());
    _input.EndFrame();
}

}  // namespace Platform
