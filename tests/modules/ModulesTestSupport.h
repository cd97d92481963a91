#pragma once
// Shared pieces of the module tests: an engine per test (no audio device, fixed seed),
// a store on a temporary file when a test needs persistence, data assets owned by the
// engine's registry, and modules woken on objects of the active scene.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"

namespace ModulesTest {

inline Platform::EngineOptions QuietEngine() {
    return Platform::EngineOptions{
        .contentDir = CORVANE_CONTENT_DIR, .openAudioDevice = false, .randomSeed = 7};
}

// A fresh directory per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        _dir = std::filesystem::temp_directory_path() /
               ("tessel-modules-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    ~TempDir() { std::filesystem::remove_all(_dir); }
    std::filesystem::path File(const std::string& name) const { return _dir / name; }

private:
    std::filesystem::path _dir;
};

// Makes an asset owned by the engine's registry under `name`.
template <typename T>
T& AddAsset(const std::string& name) {
    auto a = std::make_unique<T>();
    a->SetName(name);
    T& ref = *a;
    EXPECT_TRUE(Platform::Engine::Assets().Add(std::move(a))) << name;
    return ref;
}

// A component on a new, live object of the active scene.
template <typename T>
T& AddLive(const std::string& objectName = "Module") {
    auto obj = Platform::GameObject::Create(objectName);
    T& c = obj->AddComponent<T>();
    Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(obj));
    return c;
}

class EngineTest : public ::testing::Test {
protected:
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Frame(1.0f / 60.0f);
    }
    int Warnings() const {
        int n = 0;
        for (auto& l : log.Lines())
            n += l.level == Platform::LogLevel::Warning;
        return n;
    }

    Platform::LogCapture log;
    Platform::Engine engine{QuietEngine()};
};

}  // namespace ModulesTest
