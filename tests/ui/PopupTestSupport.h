#pragma once
// Pieces the popup tests share: a screen-space canvas to hang popups on, the framework's
// time manager set up as the root would, and taps and swipes fed through the engine's
// input at the positions the toolkit reports.

#include <gtest/gtest.h>

#include <string>

#include "core/TesselTimeManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/UiTestSupport.h"

namespace UiTest {

class PopupTest : public UiTest {
protected:
    // A dormant rectangle of `size` at `at` from the centre of its parent.
    static std::unique_ptr<Platform::GameObject> Box(const std::string& name, glm::vec2 at,
                                                     glm::vec2 size) {
        auto o = Platform::GameObject::Create(name);
        auto& r = o->AddComponent<Platform::RectTransform>();
        r.anchoredPosition = at;
        r.sizeDelta = size;
        return o;
    }
    static std::unique_ptr<Platform::GameObject> Canvas() {
        auto o = Platform::GameObject::Create("Canvas");
        o->AddComponent<Platform::RectTransform>();
        o->AddComponent<Platform::Canvas>();
        return o;
    }
    static Tessel::Core::TesselTimeManager& TimeManager() {
        auto& time = ModulesTest::AddLive<Tessel::Core::TesselTimeManager>("TimeManager");
        time.Setup(nullptr);
        return time;
    }
    float TimeScale() const { return Platform::Engine::Clock().TimeScale(); }

    static glm::vec2 Centre(const Platform::GameObject& o) {
        auto rect = Platform::RectTransform::Of(o)->ScreenRect();
        EXPECT_TRUE(rect.has_value()) << o.Name();
        if (!rect)
            return glm::vec2(-1.0f);
        return glm::vec2(rect->x + rect->width / 2.0f, rect->y + rect->height / 2.0f);
    }
    // Down and up at one place, a frame each.
    void TapAt(glm::vec2 p) {
        auto& input = Platform::Engine::Input();
        input.PointerPress(p);
        Step();
        input.PointerRelease(p);
        Step();
    }
    void Tap(const Platform::GameObject& o) { TapAt(Centre(o)); }
    // Pressed at the centre of `o`, moved by `by` over a few frames, released there.
    void Swipe(const Platform::GameObject& o, glm::vec2 by) {
        auto& input = Platform::Engine::Input();
        const glm::vec2 from = Centre(o);
        input.PointerPress(from);
        Step();
        for (int i = 1; i <= 4; ++i) {
            input.PointerMove(from + by * (static_cast<float>(i) / 4.0f));
            Step();
        }
        input.PointerRelease(from + by);
        Step();
    }
};

}  // namespace UiTest
