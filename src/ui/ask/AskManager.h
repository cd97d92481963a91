#pragma once
// AskManager: the framework module that puts a question on screen in its popup
// (AskPopup) and reports the answer. A question may freeze the game while it is open.
//
// Freezing: the game stays at time scale 0 while any question that froze it is open, also
// when a forced question replaced it. Once the question on screen is answered and no
// freezing question remains, the time scale goes back to what the game's pause says: 0
// while the game manager holds the game paused, 1 otherwise.

#include <memory>

#include "core/events/ModuleContracts.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/ask/Question.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Modules::AskSystem {

class AskPopup;

class AskManager : public Platform::Component, public Core::ISetup {
public:
    Platform::Ref<AskPopup> askPopup;

    // Set by Setup; null before and once the module is destroyed.
    static AskManager* Instance();

    bool IsAsking() const { return _isAsking; }
    // The question last asked (null before the first).
    const Question* CurrentQuestion() const { return _currentQuestion.get(); }
    // Whether a question on screen, or one a forced question replaced, froze the game.
    bool HoldsTimeFrozen() const { return _freezeHeld; }

    void Setup(Core::TesselManager* tesselManager) override;
    void OnDestroy() override;

    // Not forced, it is dropped while a question is open; forced, it replaces that one.
    void Ask(const Question& question, bool freezeTime, bool force);

    static void Describe(Platform::TypeBuilder<AskManager>& t);

private:
    void OnAnswer(const std::shared_ptr<const Question>& question, const QuestionAnswer& answer);

    bool _isAsking = false;
    bool _freezeHeld = false;
    std::shared_ptr<const Question> _currentQuestion;
};

}  // namespace Tessel::Modules::AskSystem
