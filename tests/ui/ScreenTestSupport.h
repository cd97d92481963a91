#pragma once
// Screens of the shipped content (a template of content/templates) placed on a
// screen-space canvas of a test scene, with the content's data assets loaded, and a
// pointer driven at the pixels the toolkit reports.

#include "platform/data/ContentLibrary.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "ui/UiTestSupport.h"

namespace UiTest {

class ScreenTest : public UiTest {
protected:
    void LoadAssets() {
        std::string problems;
        const bool loaded = library.Load(Platform::Engine::Assets(), errors);
        for (auto& e : errors)
            problems += e.ToString() + "\n";
        ASSERT_TRUE(loaded) << problems;
    }
    // The template on a fresh canvas, woken.
    Platform::GameObject& Place(const char* templateName) {
        auto canvas = Platform::GameObject::Create("Canvas");
        canvas->AddComponent<Platform::RectTransform>();
        canvas->AddComponent<Platform::Canvas>();
        Platform::GameObject& c = Wake(std::move(canvas));
        const Platform::GameObject* proto = library.Template(templateName, errors);
        EXPECT_NE(proto, nullptr) << templateName;
        return Platform::Instantiate(*proto, &c);
    }
    static glm::vec2 Centre(Platform::GameObject& o) {
        auto rect = o.GetComponent<Platform::RectTransform>()->ScreenRect();
        EXPECT_TRUE(rect.has_value()) << o.Name();
        return rect ? rect->Center() : glm::vec2(-1.0f);
    }
    static bool HitTestable(Platform::GameObject& o) {
        return Platform::IsHitTestable(Platform::Engine::Ui(),
                                       *o.GetComponent<Platform::RectTransform>());
    }
    void Tap(glm::vec2 p) {
        auto& ui = Platform::Engine::Ui();
        ui.Pointer().Press(ui, p);
        ui.Pointer().Release(ui, p);
    }
    // A finger drawn from `from` by `dx` pixels in steps, one frame apart, then lifted.
    void Swipe(glm::vec2 from, float dx) {
        auto& ui = Platform::Engine::Ui();
        ui.Pointer().Press(ui, from);
        for (int i = 1; i <= 10; ++i) {
            ui.Pointer().Move(ui, from + glm::vec2(dx * static_cast<float>(i) / 10.0f, 0.0f));
            Step();
        }
        ui.Pointer().Release(ui, from + glm::vec2(dx, 0.0f));
    }

    Platform::ContentLibrary library{CORVANE_CONTENT_DIR};
    std::vector<Platform::ContentError> errors;
};

}  // namespace UiTest
