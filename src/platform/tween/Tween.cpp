#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace Platform {

namespace {
// Tolerance on positions: float frame times summed to a duration land within it.
constexpr double kEpsilon = 1e-6;
}  // namespace

// ---- Tween ------------------------------------------------------------------------------

TweenHandle Tween::SetEase(Ease ease) {
    _ease = ease;
    return Self();
}

TweenHandle Tween::SetDelay(float seconds) {
    _delay = seconds > 0.0f ? seconds : 0.0;
    return Self();
}

TweenHandle Tween::SetUpdate(bool independent) {
    _independent = independent;
    return Self();
}

TweenHandle Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return Self();
}

TweenHandle Tween::SetTarget(const EngineObject* target) {
    _target = target;
    _targetToken = target ? target->Token() : nullptr;
    return Self();
}

TweenHandle Tween::SetLoops(int loops) {
    _loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    return Self();
}

TweenHandle Tween::FromValue(const TweenValue& value) {
    if (!IsActive())
        return Self();
    if (_started) {
        Log::Warning("Tween: a start value given after the tween started is ignored");
        return Self();
    }
    if (TargetDead()) {
        KillSilently();
        return Self();
    }
    if (!AcceptFrom(value))
        Log::Warning("Tween: a start value of another kind than the tween animates is ignored");
    return Self();
}

float Tween::Elapsed() const {
    if (!_started)
        return 0.0f;
    double played = std::max(0.0, _position - _delay);
    if (_loops >= 0)
        played = std::min(played, LoopDuration() * _loops);
    return static_cast<float>(played);
}

double Tween::FullDuration() const {
    return _delay + LoopDuration() * (_loops < 0 ? 1 : _loops);
}

void Tween::Advance(double dt) {
    // A started tween with no time to move stays as it is, so a game-time tween at time
    // scale 0 does not keep rewriting a property something else may be writing.
    if (dt <= 0.0 && _started)
        return;
    GoTo(_position + std::max(0.0, dt));
}

void Tween::GoTo(double position) {
    if (!IsActive())
        return;
    if (TargetDead()) {
        KillSilently();
        return;
    }
    _position = position;
    if (position + kEpsilon < _delay)
        return;
    if (!_started) {
        _started = true;
        OnStart();
        if (!IsActive())
            return;
    }
    // Within the tolerance of the delay's end counts as the very start, so a tween whose
    // delay ends on a frame shows its start value on that frame.
    double local = position - _delay;
    if (local < kEpsilon)
        local = 0.0;
    const double length = LoopDuration();
    if (length <= kEpsilon) {
        // Nothing to play over time (a looping one would never advance): finish now.
        Finish();
        return;
    }
    if (_loops >= 0 && local + kEpsilon >= length * _loops) {
        Finish();
        return;
    }
    const int loop = static_cast<int>(std::floor((local + kEpsilon) / length));
    while (_loopsDone < loop) {
        // Each loop shows its end before the next begins, so a sequence's callbacks and
        // nested completions of that loop all happen.
        RenderEnd();
        if (!IsActive())
            return;
        ++_loopsDone;
        OnLoopRestart();
        if (!IsActive())
            return;
    }
    Render(std::max(0.0, local - loop * length));
}

void Tween::Finish() {
    RenderEnd();
    if (!IsActive())
        return;  // a nested callback ended this tween meanwhile
    _complete = true;
    if (_onComplete) {
        // A copy: the callback may replace or clear the tween's own callback.
        auto callback = _onComplete;
        callback();
    }
}

void Tween::Complete() {
    if (!IsActive())
        return;
    if (TargetDead()) {
        KillSilently();
        return;
    }
    _position = FullDuration();
    if (!_started) {
        _started = true;
        OnStart();
        if (!IsActive())
            return;
    }
    Finish();
}

void Tween::Kill(bool complete) {
    if (!IsActive())
        return;
    if (complete)
        Complete();
    else
        KillSilently();
}

void Tween::KillSilently() {
    if (_killed)
        return;
    _killed = true;
    OnKilled();
}

void Tween::Rewind() {
    if (_killed)
        return;
    if (_started)
        OnRewind();
    _position = 0.0;
    _loopsDone = 0;
    _complete = false;
}

// ---- Sequence ---------------------------------------------------------------------------

bool Sequence::CanChange() const {
    if (!IsActive() || IsStarted() || _position > 0.0) {
        Log::Warning("Tween: a sequence cannot change once it has started");
        return false;
    }
    return true;
}

bool Sequence::CanAdd(const TweenHandle& tween) const {
    if (!tween)
        return false;
    if (!CanChange())
        return false;
    bool cycle = tween.get() == this;
    for (const Sequence* s = _parent; s && !cycle; s = s->_parent)
        cycle = s == tween.get();
    if (cycle || tween->_parent || !tween->IsActive() || tween->IsStarted() ||
        tween->_position > 0.0) {
        Log::Warning("Tween: only a fresh tween can join a sequence (not started, not nested)");
        return false;
    }
    return true;
}

void Sequence::AddAt(double start, const TweenHandle& tween) {
    if (tween->_loops < 0) {
        Log::Warning("Tween: a tween that loops forever plays once inside a sequence");
        tween->_loops = 1;
    }
    tween->_parent = this;
    _lastStart = start;
    _items.push_back(Item{start, tween, {}, false});
}

SequenceHandle Sequence::Append(const TweenHandle& tween) {
    if (CanAdd(tween))
        AddAt(LoopDuration(), tween);
    return SelfSequence();
}

SequenceHandle Sequence::Join(const TweenHandle& tween) {
    if (CanAdd(tween))
        AddAt(_lastStart, tween);
    return SelfSequence();
}

SequenceHandle Sequence::Insert(float time, const TweenHandle& tween) {
    if (CanAdd(tween))
        AddAt(std::max(0.0f, time), tween);
    return SelfSequence();
}

SequenceHandle Sequence::AppendInterval(float seconds) {
    if (CanChange())
        _markedEnd = LoopDuration() + std::max(0.0f, seconds);
    return SelfSequence();
}

SequenceHandle Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(static_cast<float>(LoopDuration()), std::move(callback));
}

SequenceHandle Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (CanChange() && callback) {
        const double at = std::max(0.0f, time);
        _items.push_back(Item{at, nullptr, std::move(callback), false});
        _markedEnd = std::max(_markedEnd, at);
    }
    return SelfSequence();
}

double Sequence::LoopDuration() const {
    // Computed, not stored: a nested tween's delay or loops may still change before play.
    double end = _markedEnd;
    for (const Item& item : _items) {
        if (item.tween)
            end = std::max(end, item.start + item.tween->FullDuration());
    }
    return end;
}

void Sequence::DriveTo(double time) {
    // Items in the order they were added: a callback appended between two tweens runs
    // after the first has ended and before the second begins.
    for (std::size_t i = 0; i < _items.size(); ++i) {
        Item& item = _items[i];
        if (time + kEpsilon < item.start)
            continue;
        if (item.tween) {
            TweenHandle t = item.tween;  // a callback may kill the sequence and its items
            if (t->IsActive())
                t->GoTo(time - item.start);
        } else if (!item.fired) {
            item.fired = true;
            auto callback = item.callback;
            callback();
        }
        if (!IsActive())
            return;
    }
}

void Sequence::Render(double loopTime) {
    const double length = LoopDuration();
    double time = loopTime;
    if (_ease != Ease::Linear && length > 0.0)
        time = length * EaseValue(_ease, static_cast<float>(loopTime / length));
    DriveTo(std::clamp(time, 0.0, length));
}

void Sequence::RenderEnd() {
    DriveTo(LoopDuration());
}

void Sequence::OnLoopRestart() {
    // Backwards, so a property animated by several items ends on the first one's start.
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        if (it->tween)
            it->tween->Rewind();
        else
            it->fired = false;
    }
}

void Sequence::OnRewind() {
    OnLoopRestart();
}

void Sequence::OnKilled() {
    for (Item& item : _items) {
        if (item.tween)
            item.tween->KillSilently();
    }
}

}  // namespace Platform
