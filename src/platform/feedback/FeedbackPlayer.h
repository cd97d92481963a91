#pragma once
// Feedback: a feedback player is the component that plays a feedback set, an ordered list
// of effects (sounds, particles, punches, shakes, objects shown or hidden, animator
// triggers, waits), each after its delay, and reports when the set has completed.
//
// Timing: effect i starts `delay` seconds after effect i-1 started (after a Wait, after it
// ended); the first counts from Play. Effects due at Play (no delay) run inside Play, so a
// set played in a frame shows in that frame; time then runs from the next frame on, by
// game time or, with realTime, by real time (a set that must also play while paused). Every
// effect due by the time a frame reaches runs in that frame, in list order, so long frames
// skip nothing. The set completes once every effect has started and the last punch, shake
// or wait has ended: OnComplete is invoked once, in a frame after the one that played it
// (a caller may subscribe right after Play and still hear it), and IsPlaying is false.
//
// Playing a set that is playing starts it over. Stop ends it without completion: punches
// and shakes jump to their rest, its sounds end and the particle effects it started stop
// emitting. Disabling the player stops it too. A target destroyed while the set plays is
// skipped (its punches and shakes die with it); the rest of the set plays on. While a
// punch or a shake runs it owns its target's local scale or position, as tweens do.

#include <memory>
#include <vector>

#include "platform/event/Event.h"
#include "platform/feedback/FeedbackEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace Platform {

class AudioPlayer;
class ParticleSystem;
template <typename T>
class TypeBuilder;

class FeedbackPlayer : public Component {
public:
    std::vector<FeedbackEffect> effects;
    bool realTime = false;

    FeedbackPlayer();
    ~FeedbackPlayer() override;

    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    // Seconds from Play to completion.
    float TotalDuration() const;

    Event<> OnComplete;

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<FeedbackPlayer>& t);

private:
    // Runs the effects due by `_elapsed`; false when the set was stopped or started over
    // by one of them.
    bool RunDue();
    void Run(const FeedbackEffect& e);
    GameObject* TargetOf(const FeedbackEffect& e);
    void Keep(TweenHandle tween);
    // A warning once per player and kind, so a set played every frame does not bury the log.
    void WarnOnce(FeedbackEffectKind kind, const std::string& text);

    std::unique_ptr<AudioPlayer> _audio;
    std::vector<TweenHandle> _tweens;
    std::vector<Ref<ParticleSystem>> _particles;
    double _elapsed = 0.0;
    double _nextStart = 0.0;  // when effect _next starts
    double _end = 0.0;        // when the last started punch, shake or wait ends
    std::size_t _next = 0;
    long _playFrame = -1;
    unsigned _generation = 0;  // counts plays and stops, to notice one made by an effect
    unsigned _warned = 0;      // kinds warned about, one bit each
    bool _playing = false;
};

}  // namespace Platform
