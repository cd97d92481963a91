/*
 * Runs one message through show, wait and hide as a routine, with the animation items joined into
 * a single sequence for each direction. Notify restarts the routine, while ForceQuit stops it and
 * goes straight to the hide animation. Both ways end in Hide, which frees the manager for the next
 * message and switches the object off. The routine and the sequence are stopped separately, since
 * stopping one leaves the other running.
 */
#include "ui/notifications/NotificationPopup.h"

#include "platform/data/FieldCodec.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tween/Tweens.h"
#include "ui/notifications/NotificationManager.h"

namespace Tessel::Modules::NotificationSystem {

void NotificationPopup::Awake() {
    _notificationManager = GetComponentInParent<NotificationManager>(true);
    _animates.clear();
    for (AnimationSystem::IAnimate* a :
         GetGameObject().GetComponentsInChildren<AnimationSystem::IAnimate>(false))
        _animates.emplace_back(a);
}

// Prefers the manager found above the popup and falls back to the registered instance, so Hide can
// still report when the popup sits elsewhere in the scene.
NotificationManager* NotificationPopup::Manager() const {
    if (NotificationManager* m = _notificationManager.Get())
        return m;
    return NotificationManager::Instance();
}

// Items may be destroyed after Awake while their entries stay in the list, so the list being
// non-empty is not enough.
bool NotificationPopup::HasAnimates() const {
    for (const auto& a : _animates) {
        if (a)
            return true;
    }
    return false;
}

bool NotificationPopup::SequenceDone() const {
    return !_sequence || !_sequence->IsActive();
}

void NotificationPopup::StopSequence() {
    // Killed without completing, so the Hide attached to a dismissal does not run.
    if (_sequence)
        _sequence->Kill(false);
    _sequence.reset();
}

Platform::SequenceHandle NotificationPopup::PlayAll(bool reverse, bool independent) {
    StopSequence();
    auto sequence = Platform::Tweens::Sequence(Services().Get<Platform::TweenEngine>());
    sequence->SetUpdate(independent)->SetTarget(this);
    for (const auto& a : _animates) {
        if (!a)
            continue;
        if (auto tween = reverse ? a->AnimateReverse() : a->Animate())
            sequence->Join(tween);
    }
    _sequence = sequence;
    return sequence;
}

void NotificationPopup::Notify(const NotificationData& notificationData, float duration) {
    _isNotifying = true;
    GetGameObject().SetActive(true);
    StopRoutine(_display);
    // A dismissal still leaving must not hide this message when its animation ends.
    StopSequence();
    _display = StartRoutine(Display(notificationData, duration));
}

// Takes the message by value: the routine outlives the call that starts it, and the manager passes
// a temporary.
Platform::Routine NotificationPopup::Display(NotificationData data, float duration) {
    _notificationData = std::move(data);
    if (text)
        text->text = _notificationData.Text;
    if (iconImage) {
        iconImage->sprite = _notificationData.Sprite;
        iconImage->SetNativeSize();
    }
    GetGameObject().SetActive(true);

    // The waits are named and capture only the popup: temporaries inside a co_await
    // expression are not safe with every compiler we build with.
    if (HasAnimates()) {
        PlayAll(false, false);
        auto showDone = Platform::WaitUntil([this] { return SequenceDone(); });
        co_await showDone;
    }
    // Counted from the end of the show animation: a duration of 2 with 0.3 seconds each for show
    // and hide keeps the popup up for about 2.6 seconds.
    auto shown = Platform::WaitRealSeconds(duration);
    co_await shown;
    if (HasAnimates()) {
        PlayAll(true, true);
        auto hideDone = Platform::WaitUntil([this] { return SequenceDone(); });
        co_await hideDone;
    }
    _sequence.reset();
    _isNotifying = false;
    Hide();
}

void NotificationPopup::ForceQuit() {
    // Cleared at once, so further drag events of the same swipe do not dismiss again and restart
    // the hide animation.
    _isNotifying = false;
    StopRoutine(_display);
    _display = {};
    // With nothing to animate, or with the object already inactive, the popup hides directly.
    if (!HasAnimates() || !GetGameObject().ActiveInHierarchy()) {
        StopSequence();
        Hide();
        return;
    }
    Platform::Ref<NotificationPopup> self(this);
    PlayAll(true, true)->OnComplete([self] {
        if (self)
            self->Hide();
    });
}

// The report to the manager is what lets unforced messages through again, so each way of ending a
// message has to come through here.
void NotificationPopup::Hide() {
    if (NotificationManager* m = Manager())
        m->NotificationDone();
    // Last: switching the object off stops the routine that may be calling.
    GetGameObject().SetActive(false);
}

void NotificationPopup::OnPointerClick(Platform::PointerEventData& e) {
    // A swipe released over the popup is not a tap: the drag decides.
    if (e.dragging)
        return;
    ForceQuit();
}

void NotificationPopup::OnDrag(Platform::PointerEventData& e) {
    if (!_isNotifying)
        return;
    // Measured from the press, not from the last event, so a slow swipe adds up. Pressed at y 300,
    // the popup leaves once the pointer is above 320; exactly 320 is not enough.
    if (e.position.y - e.pressPosition.y > kSwipeDismissHeight)
        ForceQuit();
}

void NotificationPopup::Describe(Platform::TypeBuilder<NotificationPopup>& t) {
    t.Field("text", &NotificationPopup::text)
        .Field("iconImage", &NotificationPopup::iconImage)
        .Field("container", &NotificationPopup::container);
}

}  // namespace Tessel::Modules::NotificationSystem
