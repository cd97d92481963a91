/*
 * Builds one button per answer by copying a template, and turns the first valid click into the
 * answer's action, the caller's handler and a closing animation. Awake gathers the animation items
 * and hides the template; Ask resets the state for a new round. Each button carries the round and
 * index it was made for, which Choose checks against the current state.
 */
#include "ui/ask/AskPopup.h"

#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace Tessel::Modules::AskSystem {

void AskPopup::Awake() {
    if (answerButtonPrefab) {
        answerButtonPrefab->GetGameObject().SetActive(false);
    } else {
        Platform::Log::Error("AskPopup on {} has no answerButtonPrefab: questions show no answers",
                             GetGameObject().Name());
    }
    _animates.clear();
    for (AnimationSystem::IAnimate* a :
         GetGameObject().GetComponentsInChildren<AnimationSystem::IAnimate>(false))
        _animates.emplace_back(a);
}

void AskPopup::Ask(const Question& question, AnswerHandler onAnswer) {
    // A hide still playing belongs to the question before: it must not close this one.
    if (_hide)
        _hide->Kill(false);
    _hide.reset();

    GetGameObject().SetActive(true);
    // Played for every question, also when a forced one replaces another on a popup that is
    // already open.
    for (const auto& a : _animates) {
        if (a)
            a->Animate();
    }
    // The last question's buttons stay until here; hiding only deactivates the popup.
    for (const auto& button : _buttons) {
        if (button)
            Platform::Destroy(&button->GetGameObject());
    }
    _buttons.clear();

    // Raised before the buttons are made, so the new ones capture this round and clicks from older
    // ones fail the check in Choose.
    ++_round;
    _answered = false;
    _answers = question.QuestionAnswers();
    _onAnswer = std::move(onAnswer);
    if (questionText)
        questionText->text = question.Text();

    Platform::Button* prefab = answerButtonPrefab.Get();
    if (!prefab)
        return;
    Platform::GameObject* row = prefab->GetGameObject().Parent();
    for (std::size_t i = 0; i < _answers.size(); ++i) {
        Platform::GameObject& copy = Platform::Instantiate(prefab->GetGameObject(), row);
        copy.SetActive(true);
        auto* button = copy.GetComponent<Platform::Button>();
        if (auto* image = copy.GetComponent<Platform::Image>())
            image->color = _answers[i].Color;
        // Stored even when null, so a place in _buttons matches the same place in _answers.
        _buttons.emplace_back(button);
        if (auto* label = copy.GetComponentInChildren<Platform::Text>(true))
            label->text = _answers[i].Answer;
        if (button) {
            Platform::Ref<AskPopup> self(this);
            // Copied by value: reading _round at click time would match the current round and let
            // an old button through.
            const unsigned round = _round;
            button->OnClick.Add(
                [self, round, i] {
                    if (self)
                        self->Choose(round, i);
                },
                this);
        }
    }
}

// Say round 3 is on screen and its action asks another question: Ask raises _round to 4, the round
// 3 handler still runs, then 3 no longer equals 4 and the popup stays open for the new question.
void AskPopup::Choose(unsigned round, std::size_t index) {
    if (round != _round || index >= _answers.size())
        return;  // a button of a question already replaced
    if (_answered) {
        Platform::Log::Warning("AskPopup: the question is already answered; \"{}\" is ignored",
                               _answers[index].Answer);
        return;
    }
    _answered = true;
    // Copied: the action or the handler may ask the next question, which replaces the list.
    const QuestionAnswer answer = _answers[index];
    AnswerHandler onAnswer = _onAnswer;
    answer.Select();
    if (onAnswer)
        onAnswer(answer);
    if (round != _round)
        return;  // the next question is on screen already

    // Items may have gone since Awake; with none left there is nothing to wait for, so the popup
    // closes at once.
    bool any = false;
    for (const auto& a : _animates)
        any = any || static_cast<bool>(a);
    if (!any) {
        Hide();
        return;
    }
    // In real time, like every popup animation: an answer given while the game is paused
    // must not leave the popup standing over the pause screen.
    _hide = Platform::Tweens::Sequence(Services().Get<Platform::TweenEngine>());
    _hide->SetUpdate(true)->SetTarget(this);
    for (const auto& a : _animates) {
        if (!a)
            continue;
        if (auto tween = a->AnimateReverse())
            _hide->Join(tween);
    }
    Platform::Ref<AskPopup> self(this);
    _hide->OnComplete([self] {
        if (self)
            self->Hide();
    });
}

// Also runs from the sequence's own completion; dropping the handle keeps the next Ask from
// killing a finished hide.
void AskPopup::Hide() {
    _hide.reset();
    GetGameObject().SetActive(false);
}

void AskPopup::Describe(Platform::TypeBuilder<AskPopup>& t) {
    t.Field("questionText", &AskPopup::questionText)
        .Field("answerButtonPrefab", &AskPopup::answerButtonPrefab);
}

}  // namespace Tessel::Modules::AskSystem
