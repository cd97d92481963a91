#pragma once
// Tween: one animation of a value over time, and Sequence: a timeline of tweens.
//
// A tween's clock is its position in seconds since it was created: it waits out its
// delay, then plays `Duration()` seconds per loop. Positions are doubles and the end is
// reached within a microsecond, so a tween of 0.5 s at a fixed frame time of 1/60 s
// ends on the 30th frame, every run. The engine (TweenEngine) moves top-level tweens;
// tweens nested in a sequence are moved by their sequence only.
//
// Invariants:
//   - a tween is active until it completes or is killed; neither can be undone
//     (a looping sequence restarts its children, the only exception);
//   - the start value is read from the animated property when the delay is over,
//     unless From gave one, which is written to the property at once;
//   - a tween with a target never touches the property once the target is dead: it is
//     killed silently (no completion callback) at its next step.

#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/EngineObject.h"
#include "platform/tween/Ease.h"

namespace Platform {

class Tween;
class Sequence;
using TweenHandle = std::shared_ptr<Tween>;
using SequenceHandle = std::shared_ptr<Sequence>;

// The kinds of value a tween can animate.
using TweenValue = std::variant<float, glm::vec2, glm::vec3, glm::vec4, glm::quat>;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- settings (each returns the tween, to chain them) ----
    TweenHandle SetEase(Ease ease);
    // Seconds to wait before the tween starts; counted in the tween's own time.
    TweenHandle SetDelay(float seconds);
    // true: advances by real time, ignoring the time scale; false: by game time.
    // Tweens nested in a sequence follow their sequence instead.
    TweenHandle SetUpdate(bool independent);
    TweenHandle OnComplete(std::function<void()> callback);
    // The object the tween animates: kills by target find it, and the tween dies
    // silently with it.
    TweenHandle SetTarget(const EngineObject* target);
    // Number of plays, each restarting from the start value; negative: forever.
    TweenHandle SetLoops(int loops);
    // Explicit start value, written to the property at once (also during the delay).
    // A value of another kind than the tween animates is refused with a warning.
    TweenHandle From(float value) { return FromValue(value); }
    TweenHandle From(const glm::vec2& value) { return FromValue(value); }
    TweenHandle From(const glm::vec3& value) { return FromValue(value); }
    TweenHandle From(const glm::vec4& value) { return FromValue(value); }
    TweenHandle From(const glm::quat& value) { return FromValue(value); }

    // ---- queries ----
    bool IsActive() const { return !_killed && !_complete; }
    bool IsComplete() const { return _complete; }
    bool IsKilled() const { return _killed; }
    bool IsStarted() const { return _started; }
    // Seconds played since the delay ended, over all loops; the full length once complete.
    float Elapsed() const;
    // Length of one loop, without the delay.
    float Duration() const { return static_cast<float>(LoopDuration()); }
    float Delay() const { return static_cast<float>(_delay); }
    int Loops() const { return _loops; }
    bool IsIndependent() const { return _independent; }
    // The target given, alive or not: for identity comparisons only.
    const EngineObject* Target() const { return _target; }
    bool IsNested() const { return _parent != nullptr; }

    // ---- control ----
    // Stops the tween. With `complete`, the property jumps to its end value first and
    // the completion callback runs (as Complete()). Does nothing to an inactive tween.
    void Kill(bool complete = false);
    // Jumps to the end (all loops) and runs the completion callback.
    void Complete();

protected:
    Tween() = default;

    virtual double LoopDuration() const = 0;
    // The delay is over: read the start value.
    virtual void OnStart() {}
    // Shows the state at `loopTime` seconds into the current loop (0 ≤ loopTime < length).
    virtual void Render(double loopTime) = 0;
    // Shows the end of a loop.
    virtual void RenderEnd() = 0;
    // A new loop begins after the end of the previous one was shown.
    virtual void OnLoopRestart() {}
    // Back to the start, for a looping parent sequence; start values are kept.
    virtual void OnRewind() {}
    virtual bool AcceptFrom(const TweenValue& value) { return false; }
    virtual void OnKilled() {}

    bool TargetDead() const { return _targetToken && !_targetToken->alive; }

    Ease _ease = Ease::OutQuad;

private:
    friend class TweenEngine;
    friend class Sequence;

    TweenHandle Self() { return shared_from_this(); }
    TweenHandle FromValue(const TweenValue& value);
    // Total length of all loops plus the delay; the tween's place on a parent timeline.
    double FullDuration() const;
    void Advance(double dt);
    void GoTo(double position);
    void Finish();
    void KillSilently();
    void Rewind();

    double _delay = 0.0;
    double _position = 0.0;
    int _loops = 1;
    int _loopsDone = 0;
    bool _independent = false;
    bool _started = false;
    bool _complete = false;
    bool _killed = false;
    std::function<void()> _onComplete;
    const EngineObject* _target = nullptr;
    std::shared_ptr<const LifeToken> _targetToken;
    Sequence* _parent = nullptr;  // the sequence that owns and drives this tween
};

// Linear blend of two values of a kind; rotations take the shortest arc.
inline float TweenMix(float a, float b, float t) {
    return a + (b - a) * t;
}
inline glm::vec2 TweenMix(const glm::vec2& a, const glm::vec2& b, float t) {
    return a + (b - a) * t;
}
inline glm::vec3 TweenMix(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}
inline glm::vec4 TweenMix(const glm::vec4& a, const glm::vec4& b, float t) {
    return a + (b - a) * t;
}
inline glm::quat TweenMix(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, t);
}

template <typename T>
concept TweenValueType = std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> ||
    std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>;

// A tween of one value through a getter and a setter. By default the value blends from
// start to end along the ease; a path replaces that blend for shaped motion (jumps,
// punches, Euler turns) and gets the raw progress and the ease to use as it likes. A
// path must return its final value for progress 1.
template <TweenValueType T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    using Path = std::function<T(const T& start, const T& end, float progress, Ease ease)>;

    ValueTween(Getter getter, Setter setter, const T& end, float duration, Path path = {})
        : _getter(std::move(getter)),
          _setter(std::move(setter)),
          _end(end),
          _duration(duration > 0.0f ? duration : 0.0f),
          _path(std::move(path)) {}

    const T& StartValue() const { return _start; }
    const T& EndValue() const { return _end; }

protected:
    double LoopDuration() const override { return _duration; }
    void OnStart() override {
        if (!_hasFrom && _getter)
            _start = _getter();
    }
    void Render(double loopTime) override {
        const float t = _duration > 0.0 ? static_cast<float>(loopTime / _duration) : 1.0f;
        Write(_path ? _path(_start, _end, t, _ease) : TweenMix(_start, _end, EaseValue(_ease, t)));
    }
    void RenderEnd() override { Write(_path ? _path(_start, _end, 1.0f, _ease) : _end); }
    void OnRewind() override { Render(0.0); }
    bool AcceptFrom(const TweenValue& value) override {
        const T* v = std::get_if<T>(&value);
        if (!v)
            return false;
        _start = *v;
        _hasFrom = true;
        Write(_start);
        return true;
    }

private:
    void Write(const T& v) {
        if (_setter)
            _setter(v);
    }

    Getter _getter;
    Setter _setter;
    T _start{};
    T _end;
    double _duration;
    Path _path;
    bool _hasFrom = false;
};

// A timeline of tweens and callbacks, itself a tween. Nested tweens keep their own
// delay, ease and loops; the sequence moves them to its position every step, so they
// run on its clock (its SetUpdate decides real or game time). The sequence's own ease
// (Linear by default) warps its timeline. A nested tween that is killed, or whose target
// dies, drops out; the rest of the timeline plays on. Tweens can be added only before
// the sequence starts, and only if they are fresh (not started, not nested elsewhere).
class Sequence final : public Tween {
public:
    Sequence() { _ease = Ease::Linear; }

    // At the end of the timeline.
    SequenceHandle Append(const TweenHandle& tween);
    // At the start of the tween appended, joined or inserted last (0 if none).
    SequenceHandle Join(const TweenHandle& tween);
    // At `time` seconds into the timeline.
    SequenceHandle Insert(float time, const TweenHandle& tween);
    // Empty time at the end.
    SequenceHandle AppendInterval(float seconds);
    // A callback at the end of the timeline, run when play passes that point.
    SequenceHandle AppendCallback(std::function<void()> callback);
    SequenceHandle InsertCallback(float time, std::function<void()> callback);

    // The base settings, returning the sequence.
    SequenceHandle SetEase(Ease ease) { return Cast(Tween::SetEase(ease)); }
    SequenceHandle SetDelay(float seconds) { return Cast(Tween::SetDelay(seconds)); }
    SequenceHandle SetUpdate(bool independent) { return Cast(Tween::SetUpdate(independent)); }
    SequenceHandle OnComplete(std::function<void()> callback) {
        return Cast(Tween::OnComplete(std::move(callback)));
    }
    SequenceHandle SetTarget(const EngineObject* target) { return Cast(Tween::SetTarget(target)); }
    SequenceHandle SetLoops(int loops) { return Cast(Tween::SetLoops(loops)); }

    std::size_t ItemCount() const { return _items.size(); }

protected:
    double LoopDuration() const override;
    void Render(double loopTime) override;
    void RenderEnd() override;
    void OnLoopRestart() override;
    void OnRewind() override;
    void OnKilled() override;

private:
    friend class TweenEngine;

    struct Item {
        double start = 0.0;
        TweenHandle tween;
        std::function<void()> callback;
        bool fired = false;
    };

    static SequenceHandle Cast(const TweenHandle& h) {
        return std::static_pointer_cast<Sequence>(h);
    }
    SequenceHandle SelfSequence() { return Cast(shared_from_this()); }
    bool CanAdd(const TweenHandle& tween) const;
    bool CanChange() const;
    void AddAt(double start, const TweenHandle& tween);
    void DriveTo(double time);

    std::vector<Item> _items;
    double _lastStart = 0.0;
    double _markedEnd = 0.0;  // end set by intervals and callbacks
};

}  // namespace Platform
