/*
 * Drives the question popup as a player would: a question goes to the manager, the popup shows a
 * button for each answer, and a tap on one runs its action, ends the question and starts the fade
 * out. Build makes the time manager, canvas, manager and popup, and has to run before a question
 * is asked. The tests follow two states that end at different moments: the manager stops asking
 * and gives the game time back at the tap, while the popup stays active until its fade is over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/events/DebugFlags.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "ui/PopupTestSupport.h"
#include "ui/animation/AnimationItems.h"
#include "ui/ask/AskManager.h"
#include "ui/ask/AskPopup.h"

namespace {

using namespace Tessel::Modules::AskSystem;
using Tessel::Modules::AnimationSystem::FadeAnimationItem;

constexpr float kPop = 0.3f;  // the popup's fade, in and out
const glm::vec4 kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

class AskTest : public UiTest::PopupTest {
protected:
    // Builds the whole tree dormant, wires the popup's parts, wakes it and only then sets the
    // manager up, after which the popup is hidden. The references taken on the way stay valid,
    // because moving a unique_ptr moves ownership and not the object.
    AskManager& Build() {
        TimeManager();
        auto canvas = Canvas();
        auto module = Box("Ask", {0, 0}, {720, 1280});
        auto& manager = module->AddComponent<AskManager>();
        auto popup = Box("Popup", {0, 0}, {640, 400});
        auto& group = popup->AddComponent<Platform::CanvasGroup>();
        popup->AddComponent<Platform::Image>();
        auto& p = popup->AddComponent<AskPopup>();
        auto& fade = popup->AddComponent<FadeAnimationItem>();
        fade.playAtStart = false;
        fade.canvasGroup = &group;
        fade.duration = kPop;
        auto question = Box("Question", {0, 100}, {600, 100});
        p.questionText = &question->AddComponent<Platform::Text>();
        auto row = Box("Row", {0, -100}, {600, 100});
        auto& layout = row->AddComponent<Platform::HorizontalLayoutGroup>();
        // Three answers of 160 with two gaps of 20 take 520 of the row's 600, so the largest
        // question here fits.
        layout.spacing = 20;
        layout.childForceExpandWidth = false;
        auto answer = Box("Answer", {0, 0}, {160, 90});
        answer->AddComponent<Platform::Image>();
        p.answerButtonPrefab = &answer->AddComponent<Platform::Button>();
        // The popup writes an answer's text into this child, and Answer() finds a button by it.
        auto label = Box("Label", {0, 0}, {150, 80});
        label->AddComponent<Platform::Text>();
        answer->AddChild(std::move(label));
        row->AddChild(std::move(answer));
        popup->AddChild(std::move(question));
        popup->AddChild(std::move(row));
        manager.askPopup = &p;
        module->AddChild(std::move(popup));
        canvas->AddChild(std::move(module));
        Wake(std::move(canvas));
        manager.Setup(nullptr);
        _manager = &manager;
        _popup = &p;
        return manager;
    }
    // The test button's question, counting each answer's action.
    Question YesNo(const std::string& text = "Are you sure?") {
        // The actions capture the fixture, so they must not run after the test has ended.
        return Question(text, {QuestionAnswer("YES!", kGreen, [this] { ++yes; }),
                               QuestionAnswer("NO!", kRed, [this] { ++no; })});
    }
    // Stays true during the fade out; to learn whether a question is open, ask IsAsking() instead.
    bool Shown() const { return _popup->GetGameObject().ActiveSelf(); }
    // Taps the answer button that shows `answer`, once the layout has placed it.
    void Answer(const std::string& answer) {
        Step();
        // An entry turns null once its button is destroyed, hence the test before use. The first
        // match ends the search, so one call taps one button at most.
        for (const auto& b : _popup->Buttons()) {
            if (b && b->GetComponentInChildren<Platform::Text>()->text == answer) {
                Tap(b->GetGameObject());
                return;
            }
        }
        ADD_FAILURE() << "no button " << answer;
    }

    AskManager* _manager = nullptr;
    AskPopup* _popup = nullptr;
    // Count runs of the actions, so a second run of the same answer shows as 2.
    int yes = 0;
    int no = 0;
};

TEST_F(AskTest, AFreezingQuestionStopsTheGameUntilItIsAnswered) {
    Tessel::Core::DebugFlags::Set(true, false);
    auto& manager = Build();
    EXPECT_FALSE(Shown()) << "hidden at set-up";

    // The second argument freezes the game, the third forces the question over one already open.
    manager.Ask(YesNo(), true, false);
    EXPECT_TRUE(manager.IsAsking());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(_popup->questionText->text, "Are you sure?");
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(log.Contains("Question => <color=White>Are you sure?</color>"));

    Answer("YES!");
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_FALSE(manager.IsAsking());
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(
        log.Contains("Question => <color=White>Are you sure?</color> Answer => "
                     "<color=White>YES!</color>"));
    EXPECT_TRUE(Shown()) << "the hide animation plays";
    // 0.35 s is 21 frames, three more than the 18 of the fade.
    StepSeconds(kPop + 0.05f);
    EXPECT_FALSE(Shown());
    // The flags are static and would carry over into later tests.
    Tessel::Core::DebugFlags::Set(false, false);
}

TEST_F(AskTest, EachAnswerGetsAButtonInListOrderAndItsOwnColour) {
    auto& manager = Build();
    manager.Ask(
        Question("Pick", {QuestionAnswer("A", kRed, nullptr), QuestionAnswer("B", kGreen, nullptr),
                          QuestionAnswer("C", kBlue, nullptr)}),
        false, false);
    Step();
    const auto& buttons = _popup->Buttons();
    ASSERT_EQ(buttons.size(), 3u);
    const glm::vec4 colours[] = {kRed, kGreen, kBlue};
    const char* labels[] = {"A", "B", "C"};
    // Left of the screen's edge, so the first button passes the order check too.
    float lastX = -1.0f;
    for (std::size_t i = 0; i < 3; ++i) {
        auto& o = buttons[i]->GetGameObject();
        EXPECT_TRUE(o.ActiveSelf());
        EXPECT_EQ(o.GetComponent<Platform::Image>()->color, colours[i]);
        EXPECT_EQ(o.GetComponentInChildren<Platform::Text>()->text, labels[i]);
        EXPECT_GT(Centre(o).x, lastX) << "left to right in list order";
        lastX = Centre(o).x;
    }
    EXPECT_FALSE(_popup->answerButtonPrefab->GetGameObject().ActiveSelf())
        << "the template stays hidden";

    Answer("B");
    EXPECT_FALSE(manager.IsAsking()) << "an answer without action still answers";
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f) << "a question that did not freeze leaves the time alone";
}

TEST_F(AskTest, AQuestionNotForcedWaitsItsTurnAndAnAnswerCountsOnce) {
    auto& manager = Build();
    manager.Ask(YesNo("First?"), false, false);
    // Not forced while another is open, so the whole question is dropped, its freeze included.
    manager.Ask(YesNo("Ignored?"), true, false);
    EXPECT_EQ(_popup->questionText->text, "First?");
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f) << "the dropped question froze nothing";
    EXPECT_EQ(Warnings(), 0) << "dropped without a message";

    Answer("NO!");
    Answer("NO!");  // during the hide animation
    EXPECT_EQ(no, 1) << "answered twice: the second is refused";
    EXPECT_EQ(Warnings(), 1);

    // Asked while the last popup is still fading out, which is allowed because the answer already
    // ended that question.
    manager.Ask(YesNo("Next?"), false, false);
    EXPECT_EQ(_popup->questionText->text, "Next?");
    // Long enough for the earlier fade to have run out; if its end still hid the popup, it would
    // show here.
    StepSeconds(kPop + 0.05f);
    EXPECT_TRUE(Shown()) << "the hide of the question before does not close this one";
    EXPECT_TRUE(manager.IsAsking());
}

// The old question never gets its answer, so the answer to the forced one has to release its
// freeze too, whether one or both questions froze the game.
TEST_F(AskTest, AForcedQuestionOverAFreezingOneReleasesTheFreezeWhenAnswered) {
    struct Case {
        bool forcedFreezes;
    } cases[] = {{false}, {true}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "forced question freezes: " << c.forcedFreezes);
        auto& manager = Build();
        manager.Ask(YesNo("Old?"), true, false);
        Step();
        // A copy, so the old handles can still be checked after the popup has made new buttons.
        auto oldButtons = _popup->Buttons();
        manager.Ask(YesNo("Forced?"), c.forcedFreezes, true);
        EXPECT_EQ(_popup->questionText->text, "Forced?");
        EXPECT_FLOAT_EQ(TimeScale(), 0.0f) << "the freezing question is still being answered";
        Step();
        for (const auto& b : oldButtons)
            EXPECT_FALSE(b) << "the old buttons are gone";

        Answer("YES!");
        EXPECT_EQ(yes, 1) << "only the forced question's answer ran";
        EXPECT_FALSE(manager.IsAsking());
        EXPECT_FLOAT_EQ(TimeScale(), 1.0f) << "no freezing question remains";
        StepSeconds(kPop + 0.05f);
        yes = 0;
        // Popup, module, canvas: the grandparent takes the whole tree with it, so the next case
        // starts with its own popup.
        Platform::Destroy(_popup->GetGameObject().Parent()->Parent());
        Step();
    }
}

TEST_F(AskTest, AnAnswerWhileThePauseHoldsKeepsTheGameStopped) {
    auto& manager = Build();
    auto& game = ModulesTest::AddLive<Tessel::Core::GameManager>("GameManager");
    game.Pause();
    ASSERT_FLOAT_EQ(TimeScale(), 0.0f);
    // Pause and question now both hold the game. The answer lets go of one hold, and the time
    // scale returns to 1 only when UnPause lets go of the other.
    manager.Ask(YesNo(), true, false);
    Answer("YES!");
    EXPECT_FALSE(manager.IsAsking());
    EXPECT_TRUE(game.IsPaused());
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f) << "the pause menu is still up";
    StepSeconds(kPop + 0.05f);
    EXPECT_FALSE(Shown()) << "the popup leaves in real time even while paused";
    game.UnPause();
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
}

}  // namespace
