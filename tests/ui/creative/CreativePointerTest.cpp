/*
 * Drives a CreativePointer with simulated taps and presses, then checks the rings left at each tap
 * and the object that follows the input. Build puts together a canvas with a transparent pointer
 * and as many inactive rings as asked, wakes it, and returns a reference that the tests read and
 * change directly. After each input the tests advance the clock by steps or seconds, because ring
 * scale, ring colour and pointer alpha are judged by how much time has passed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/PopupTestSupport.h"
#include "ui/creative/CreativePointer.h"

namespace {

using Tessel::Modules::CreativeSystem::CreativePointer;

class CreativePointerTest : public UiTest::PopupTest {
protected:
    // The component is configured in full before Wake, so it already has its references when it
    // wakes. The returned reference is good only while that canvas lives.
    CreativePointer& Build(int rings) {
        auto canvas = Canvas();
        auto& creative = canvas->AddComponent<CreativePointer>();
        auto pointer = Box("Pointer", {0, 0}, {40, 40});
        creative.pointer = &pointer->AddComponent<Platform::CanvasGroup>();
        creative.pointer->alpha = 0.0f;
        // Neither the pointer nor the rings take raycasts, so they cannot catch a tap at their own
        // position.
        pointer->AddComponent<Platform::Image>().raycastTarget = false;
        canvas->AddChild(std::move(pointer));
        for (int i = 0; i < rings; ++i) {
            auto ring = Box("Ring" + std::to_string(i), {0, 0}, {40, 40});
            auto& image = ring->AddComponent<Platform::Image>();
            image.raycastTarget = false;
            // Storing the address before the move is fine: only the owning handle moves into the
            // canvas, and the image stays where it is.
            creative.clicks.emplace_back(&image);
            ring->SetActive(false);
            canvas->AddChild(std::move(ring));
        }
        creative.fadeOutColor = {1, 1, 1, 0};
        Wake(std::move(canvas));
        return creative;
    }
    static float RingScale(const CreativePointer& c, int i) {
        return c.clicks[i]->GetTransform().LocalScale().x;
    }
};

TEST_F(CreativePointerTest, WithoutClickImagesTapsAreNotMarkedAndSayItOnce) {
    auto& creative = Build(0);
    TapAt({100, 100});
    TapAt({300, 300});
    EXPECT_EQ(Warnings(), 1);
    EXPECT_EQ(creative.ClickIndex(), 0);

    // The warning count is cumulative, so a count still at 1 means the third tap added none.
    creative.showClicks = false;
    TapAt({300, 300});
    EXPECT_EQ(Warnings(), 1) << "nothing to say while clicks are not shown";
}

TEST_F(CreativePointerTest, TapsUseTheRingsInTurnAndTheFourthRestartsTheFirst) {
    auto& creative = Build(3);
    // With three rings, taps 0, 1 and 2 take rings 0, 1 and 2. The fourth tap, at (400, 500),
    // wraps round to ring 0 and leaves the index at 1.
    const glm::vec2 taps[] = {{100, 200}, {200, 300}, {300, 400}, {400, 500}};
    for (int i = 0; i < 3; ++i)
        TapAt(taps[i]);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(creative.clicks[i]->GetGameObject().ActiveSelf());
        EXPECT_LT(glm::distance(Centre(creative.clicks[i]->GetGameObject()), taps[i]), 0.01f);
    }
    const float grown = RingScale(creative, 0);
    // This needs TapAt to let time pass: ring 0 has grown through two later taps, ring 2 only
    // since its own.
    EXPECT_GT(grown, RingScale(creative, 2)) << "the oldest ring has grown most";
    TapAt(taps[3]);
    EXPECT_LT(RingScale(creative, 0), grown) << "restarted from nothing";
    EXPECT_LT(glm::distance(Centre(creative.clicks[0]->GetGameObject()), taps[3]), 0.01f);
    EXPECT_EQ(creative.ClickIndex(), 1);
}

TEST_F(CreativePointerTest, RingsGrowAndFadeInRealTimeAndStopWhenThePointerIsDisabled) {
    auto& creative = Build(1);
    // At a tenth of normal speed, half a real second is 0.05 scaled seconds, so a fade on scaled
    // time would still be visible.
    SetTimeScale(0.1f);
    TapAt({360, 640});
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(creative.clicks[0]->color.a, 0.0f) << "faded in half a real second";
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(RingScale(creative, 0), creative.clickMaxScale);

    TapAt({360, 640});
    StepSeconds(0.25f);
    creative.SetEnabled(false);
    const float stopped = RingScale(creative, 0);
    EXPECT_LT(stopped, creative.clickMaxScale);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(RingScale(creative, 0), stopped) << "disabling stops the rings where they are";
}

TEST_F(CreativePointerTest, ThePointerFollowsTheInputAndFadesOnlyWhenAskedTo) {
    auto& creative = Build(1);
    creative.offset = {10, 0};
    auto& input = Platform::Engine::Input();
    input.PointerPress({200, 300});
    Step(30);
    // Input x 200 plus offset 10 gives 210; y has no offset.
    EXPECT_NEAR(Centre(creative.pointer->GetGameObject()).x, 210.0f, 0.5f);
    EXPECT_NEAR(Centre(creative.pointer->GetGameObject()).y, 300.0f, 0.5f);
    EXPECT_NEAR(creative.pointer->alpha, 1.0f, 0.01f) << "held: faded in";
    input.PointerRelease({200, 300});
    Step(30);
    EXPECT_NEAR(creative.pointer->alpha, 0.0f, 0.01f) << "released: faded out";

    creative.showOnlyWhenHold = false;
    // 0.4 lies between both ends of the fade, so a fade in either direction would show.
    creative.pointer->alpha = 0.4f;
    input.PointerPress({500, 600});
    Step(30);
    EXPECT_FLOAT_EQ(creative.pointer->alpha, 0.4f) << "keeps its transparency";
    EXPECT_NEAR(Centre(creative.pointer->GetGameObject()).x, 510.0f, 0.5f);
}

}  // namespace
