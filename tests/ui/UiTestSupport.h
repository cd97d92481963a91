#pragma once
// Interface tests: an engine per test, interface objects built in code and woken in the
// active scene, frames stepped at 1/60 s of real time with the game's time scale as set.

#include "modules/ModulesTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace UiTest {

class UiTest : public ModulesTest::EngineTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetTimeScale(float scale) { Platform::Engine::Clock().SetTimeScale(scale); }
    // Frames that last `seconds` of real time in all.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // A dormant interface element: a rectangle and an interface group.
    static std::unique_ptr<Platform::GameObject> Element(const std::string& name) {
        auto o = Platform::GameObject::Create(name);
        o->AddComponent<Platform::RectTransform>();
        o->AddComponent<Platform::CanvasGroup>();
        return o;
    }
    static Platform::GameObject& Wake(std::unique_ptr<Platform::GameObject> root) {
        return Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(root));
    }
};

}  // namespace UiTest
