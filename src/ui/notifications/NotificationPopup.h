#pragma once
// NotificationPopup: the frame that shows one message: its text and icon slide or fade in
// with the animation items on the popup, stay for the message's time in real seconds and
// leave again. A tap dismisses it early, and so does a swipe upwards of more than 20
// pixels.
//
// The show animation follows the game's time scale (it stands still while the game is
// paused, and the display time starts only after it); the hide animation runs in real
// time, so a message dismissed while paused still leaves.

#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/animation/IAnimate.h"
#include "ui/notifications/NotificationTypes.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Modules::NotificationSystem {

class NotificationManager;

class NotificationPopup : public Platform::Component,
                          public Platform::IPointerClickHandler,
                          public Platform::IDragHandler {
public:
    // How far above the press a swipe has to go to dismiss the popup, in pixels.
    static constexpr float kSwipeDismissHeight = 20.0f;

    Platform::Ref<Platform::Text> text;
    Platform::Ref<Platform::Image> iconImage;
    Platform::Ref<Platform::RectTransform> container;

    void Awake() override;

    // Shows the message: a running one is replaced and the show animation starts again.
    void Notify(const NotificationData& notificationData, float duration);
    // Dismisses the message now, through the hide animation when there is one.
    void ForceQuit();

    // Showing or waiting (cleared once dismissed).
    bool IsShowing() const { return _isNotifying; }
    const NotificationData& Data() const { return _notificationData; }

    void OnPointerClick(Platform::PointerEventData& e) override;
    void OnDrag(Platform::PointerEventData& e) override;

    static void Describe(Platform::TypeBuilder<NotificationPopup>& t);

private:
    Platform::Routine Display(NotificationData data, float duration);
    bool HasAnimates() const;
    // One sequence of every item's run: forward or reverse, real or game time. It
    // replaces the sequence before, which stops where it is.
    Platform::SequenceHandle PlayAll(bool reverse, bool independent);
    void StopSequence();
    bool SequenceDone() const;
    void Hide();
    NotificationManager* Manager() const;

    NotificationData _notificationData;
    Platform::Ref<NotificationManager> _notificationManager;
    std::vector<Platform::Ref<AnimationSystem::IAnimate>> _animates;
    bool _isNotifying = false;
    Platform::RoutineHandle _display;
    Platform::SequenceHandle _sequence;
};

}  // namespace Tessel::Modules::NotificationSystem
