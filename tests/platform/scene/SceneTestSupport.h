#pragma once
// Shared pieces of the scene tests: a component that writes every hook it receives into
// a call log the test owns, and a fixture with an engine, a scene and that log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace SceneTest {

// Hooks in the order they ran, as "<label>.<Hook>".
using CallLog = std::vector<std::string>;

class Recorder : public Platform::Component {
public:
    std::string label = "r";
    CallLog* log = nullptr;  // not copied by Instantiate: a copy records nothing

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

    // Registered once, in LifeCycleTest.cpp, as "TestRecorder".
    static void Describe(Platform::TypeBuilder<Recorder>& t) { t.Field("label", &Recorder::label); }

protected:
    void Record(const char* hook) {
        if (log)
            log->push_back(label + "." + hook);
    }
};

class SceneFixture : public ::testing::Test {
protected:
    // One fixed step a frame.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Frame(1.0f / 50.0f);
    }
    template <typename T = Recorder>
    T& Add(Platform::GameObject& o, const std::string& label) {
        auto& r = o.AddComponent<T>();
        r.label = label;
        r.log = &calls;
        return r;
    }
    // A new root object of the scene with a recorder of the same name.
    Platform::GameObject& Recorded(const std::string& name) {
        auto& o = scene.CreateObject(name);
        Add(o, name);
        return o;
    }

    CallLog calls;
    Platform::Engine engine{Platform::EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    Platform::Scene& scene = Platform::Engine::Scenes().CreateScene("Test");
};

}  // namespace SceneTest
