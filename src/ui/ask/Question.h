#pragma once
// A question for the ask popup and its answers, each answer with the colour of its button
// and its own action.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace Tessel::Modules::AskSystem {

class QuestionAnswer {
public:
    QuestionAnswer(std::string answer, const glm::vec4& color, std::function<void()> callback)
        : Answer(std::move(answer)), Color(color), _callback(std::move(callback)) {}

    std::string Answer;
    glm::vec4 Color{1.0f};

    // Runs the answer's own action, if it has one.
    void Select() const {
        if (_callback)
            _callback();
    }

private:
    std::function<void()> _callback;
};

class Question {
public:
    Question(std::string text, std::vector<QuestionAnswer> answers)
        : _text(std::move(text)), _answers(std::move(answers)) {}

    const std::string& Text() const { return _text; }
    const std::vector<QuestionAnswer>& QuestionAnswers() const { return _answers; }

private:
    std::string _text;
    std::vector<QuestionAnswer> _answers;
};

}  // namespace Tessel::Modules::AskSystem
