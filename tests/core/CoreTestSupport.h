#pragma once
// Shared pieces of the framework-core tests: an engine per test, scenes built in code
// and served to the scene manager by name, and recording modules and listeners.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/TesselManager.h"
#include "core/events/GameEvents.h"
#include "core/events/ModuleContracts.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace CoreTest {

// Scenes built by functions, in build order.
class CodeScenes : public Platform::SceneSource {
public:
    using Builder = std::function<void(std::vector<std::unique_ptr<Platform::GameObject>>&)>;

    void Add(std::string name, Builder build) {
        _scenes.push_back({std::move(name), std::move(build)});
    }

    int SceneCount() const override { return static_cast<int>(_scenes.size()); }
    int BuildIndexOf(std::string_view name) const override {
        for (std::size_t i = 0; i < _scenes.size(); ++i) {
            if (_scenes[i].name == name)
                return static_cast<int>(i);
        }
        return -1;
    }
    std::string NameAt(int buildIndex) const override { return _scenes.at(buildIndex).name; }
    bool Build(int buildIndex, std::vector<std::unique_ptr<Platform::GameObject>>& roots) override {
        _scenes.at(buildIndex).build(roots);
        return true;
    }

private:
    struct Entry {
        std::string name;
        Builder build;
    };
    std::vector<Entry> _scenes;
};

// Appends every call to a shared journal, as "<label>.Setup" / "<label>.Save".
class RecordingModule : public Platform::Component,
                        public Tessel::Core::ISetup,
                        public Tessel::Core::ISave {
public:
    std::string label;
    std::vector<std::string>* journal = nullptr;
    Tessel::Core::TesselManager* setupWith = nullptr;

    void Setup(Tessel::Core::TesselManager* root) override {
        setupWith = root;
        if (journal)
            journal->push_back(label + ".Setup");
    }
    void Save() override {
        if (journal)
            journal->push_back(label + ".Save");
    }
};

class ActionRecorder : public Tessel::Core::IGameActionListener {
public:
    std::vector<Tessel::Core::GameAction> actions;
    std::vector<std::string>* journal = nullptr;
    void OnGameAction(Tessel::Core::GameAction action) override {
        actions.push_back(action);
        if (journal)
            journal->push_back("action." + Platform::EnumName(action));
    }
};

class StateRecorder : public Tessel::Core::IGameStateListener {
public:
    std::vector<std::pair<Tessel::Core::GameState, Tessel::Core::GameState>> calls;
    void OnGameStateChanged(Tessel::Core::GameState n, Tessel::Core::GameState o) override {
        calls.emplace_back(n, o);
    }
};

// An engine with no audio device and a fixed seed; frames of 1/60 s.
class EngineTest : public ::testing::Test {
protected:
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Frame(1.0f / 60.0f);
    }
    void Press(const std::string& key) { Platform::Engine::Input().KeyDown(key); }
    void Release(const std::string& key) { Platform::Engine::Input().KeyUp(key); }
    int InfoLines() const {
        int n = 0;
        for (auto& l : log.Lines())
            n += l.level == Platform::LogLevel::Info;
        return n;
    }

    Platform::LogCapture log;
    Platform::Engine engine{Platform::EngineOptions{
        .contentDir = CORVANE_CONTENT_DIR, .openAudioDevice = false, .randomSeed = 1}};
};

}  // namespace CoreTest

namespace CoreTest {

struct RootOptions {
    bool debugMode = true;
    bool debugControl = true;
    int frameRate = 60;
};

// A framework root object, dormant, for a scene under construction.
inline std::unique_ptr<Platform::GameObject> MakeRoot(RootOptions o = {}) {
    auto root = Platform::GameObject::Create("Tessel");
    auto& m = root->AddComponent<Tessel::Core::TesselManager>();
    m.debugMode = o.debugMode;
    m.debugControl = o.debugControl;
    m.frameRate = o.frameRate;
    return root;
}

// A framework root woken in the active scene at once.
inline Tessel::Core::TesselManager& BootRoot(RootOptions o = {}) {
    auto& obj = Platform::Engine::Scenes().ActiveScene().AddRoot(MakeRoot(o));
    return *obj.GetComponent<Tessel::Core::TesselManager>();
}

}  // namespace CoreTest
