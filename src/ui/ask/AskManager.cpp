/*
 * Passes one question at a time to the popup and holds the game's time scale at 0 when asked to.
 * Ask records the question and gives the popup a callback; the popup's answer comes back through
 * it to OnAnswer, which ends the asking state and lifts the freeze.
 */
#include "ui/ask/AskManager.h"

#include "core/events/DebugFlags.h"
#include "core/events/TimeScaleControl.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/InstanceSlot.h"
#include "platform/scene/TypeBuilder.h"
#include "ui/ask/AskPopup.h"

namespace Tessel::Modules::AskSystem {

namespace {

// Sets `known` only when a time control exists and otherwise leaves it alone, so the caller does
// not hold a freeze that never took place.
void SetTimeScale(float scale, bool& known) {
    if (auto* control = Core::ITimeScaleControl::Current()) {
        control->SetTimeScale(scale);
        known = true;
        return;
    }
    Core::WarnMissingModule("AskManager", "TesselTimeManager",
                            "the game's time scale is not changed");
}

}  // namespace

AskManager* AskManager::Instance() {
    return Platform::InstanceSlot<AskManager>::Get();
}

void AskManager::Setup(Core::TesselManager*) {
    Platform::InstanceSlot<AskManager>::Set(this);
    if (askPopup) {
        askPopup->GetGameObject().SetActive(false);
    } else {
        Platform::Log::Error("AskManager on {} has no askPopup: questions are not shown",
                             GetGameObject().Name());
    }
}

void AskManager::OnDestroy() {
    Platform::InstanceSlot<AskManager>::Clear(this);
}

void AskManager::Ask(const Question& question, bool freezeTime, bool force) {
    if (!force && _isAsking)
        return;
    AskPopup* popup = askPopup.Get();
    if (!popup) {
        // Nothing could answer it: asking (and freezing) would last for good.
        Platform::Log::Warning("AskManager has no popup: \"{}\" is not asked", question.Text());
        return;
    }
    _isAsking = true;
    if (freezeTime) {
        bool set = false;
        SetTimeScale(0.0f, set);
        // Or-ed, so the hold survives a replacement: if A froze the game and a forced B does not
        // freeze, the hold stays true and B's answer lifts it.
        _freezeHeld = _freezeHeld || set;
    }
    // A fresh shared copy gives each asking its own identity: OnAnswer compares pointers, so two
    // questions with the same text stay distinct.
    auto asked = std::make_shared<const Question>(question);
    _currentQuestion = asked;
    Platform::Ref<AskManager> self(this);
    popup->Ask(*asked, [self, asked](const QuestionAnswer& answer) {
        if (self)
            self->OnAnswer(asked, answer);
    });
    if (Core::DebugFlags::DebugMode())
        Platform::Log::Info("Question => <color=White>{}</color>", question.Text());
}

void AskManager::OnAnswer(const std::shared_ptr<const Question>& question,
                          const QuestionAnswer& answer) {
    // This also covers an answer whose action forces the next question: the old answer is reported
    // after that, and the freeze stays for the new one.
    if (question != _currentQuestion)
        return;  // replaced by a forced question: only the one on screen is answered
    _isAsking = false;
    if (_freezeHeld) {
        _freezeHeld = false;
        auto* control = Core::ITimeScaleControl::Current();
        if (control)
            control->SetTimeScale(control->IsGamePaused() ? 0.0f : 1.0f);
    }
    if (Core::DebugFlags::DebugMode()) {
        Platform::Log::Info("Question => <color=White>{}</color> Answer => <color=White>{}</color>",
                            question->Text(), answer.Answer);
    }
}

void AskManager::Describe(Platform::TypeBuilder<AskManager>& t) {
    t.Field("askPopup", &AskManager::askPopup);
}

}  // namespace Tessel::Modules::AskSystem
