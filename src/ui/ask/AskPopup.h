#pragma once
// AskPopup: the frame that shows a question with one coloured button per answer, made
// from a template button beneath the button row. It animates in with the animation items
// on it and out again once an answer is chosen.

#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/animation/IAnimate.h"
#include "ui/ask/Question.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Modules::AskSystem {

class AskPopup : public Platform::Component {
public:
    using AnswerHandler = std::function<void(const QuestionAnswer&)>;

    Platform::Ref<Platform::Text> questionText;
    Platform::Ref<Platform::Button> answerButtonPrefab;

    void Awake() override;

    // Shows `question` with its answer buttons in list order; a click on one runs the
    // answer's action, then `onAnswer`, then hides the popup. Only the first click counts.
    void Ask(const Question& question, AnswerHandler onAnswer);

    const std::vector<Platform::Ref<Platform::Button>>& Buttons() const { return _buttons; }

    static void Describe(Platform::TypeBuilder<AskPopup>& t);

private:
    void Choose(unsigned round, std::size_t index);
    void Hide();

    std::vector<Platform::Ref<Platform::Button>> _buttons;
    std::vector<Platform::Ref<AnimationSystem::IAnimate>> _animates;
    std::vector<QuestionAnswer> _answers;
    AnswerHandler _onAnswer;
    // Each question shown is a round; a click counts once, for the round on screen.
    unsigned _round = 0;
    bool _answered = true;
    Platform::SequenceHandle _hide;
};

}  // namespace Tessel::Modules::AskSystem
