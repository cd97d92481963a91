#include "platform/routine/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace Platform {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.state)
            p.state->current = p.continuation;
        return p.continuation;
    }
    if (p.state)
        p.state->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine failed: {}", e.what());
    } catch (...) {
        Log::Error("Routine failed with an unknown error");
    }
    if (state)
        state->stopRequested = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = _handle.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state)
        child.state->current = _handle;
    return _handle;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* s = h.promise().state;
    if (!s)
        return;
    RoutineScheduler& sched = *s->scheduler;
    s->wait = kind;
    s->condition = std::move(condition);
    s->current = h;
    const Clock& clock = sched._clock;
    switch (kind) {
        case WaitKind::GameSeconds:
            s->until = clock.Time() + seconds;
            break;
        case WaitKind::RealSeconds:
            s->until = clock.UnscaledTime() + seconds;
            break;
        default:
            s->until = 0.0;
            break;
    }
    if (kind == WaitKind::EndOfFrame) {
        s->notBeforeFrame = sched._inEndOfFrame ? sched._frame + 1 : sched._frame;
    } else {
        s->notBeforeFrame = sched._frame + 1;
    }
}

RoutineHandle RoutineScheduler::Start(const EngineObject& owner, Routine routine) {
    if (!routine.Valid())
        return {};
    auto s = std::make_shared<RoutineState>();
    s->root = routine.Release();
    s->root.promise().state = s.get();
    s->current = s->root;
    s->scheduler = this;
    s->owner = &owner;
    s->ownerToken = owner.Token();
    _routines.push_back(s);
    // Like the engines we follow, a routine runs at once up to its first wait.
    Resume(*s);
    if (s->done || s->stopRequested) {
        Prune();
        return {};
    }
    return s;
}

void RoutineScheduler::Resume(RoutineState& s) {
    if (s.done || s.stopRequested || !s.current)
        return;
    s.running = true;
    s.wait = WaitKind::None;
    s.condition = nullptr;
    s.current.resume();
    s.running = false;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto s = handle.lock()) {
        s->stopRequested = true;
        s->scheduler->Prune();
    }
}

void RoutineScheduler::StopAll(const EngineObject& owner) {
    bool any = false;
    for (auto& s : _routines) {
        if (s->owner == &owner) {
            s->stopRequested = true;
            any = true;
        }
    }
    if (any)
        Prune();
}

void RoutineScheduler::StopEverything() {
    for (auto& s : _routines)
        s->stopRequested = true;
    Prune();
}

void RoutineScheduler::Prune() {
    // A routine that stops itself (or whose owner goes) while it runs is freed only
    // once it has suspended, never from under its own frame.
    std::erase_if(_routines, [](const std::shared_ptr<RoutineState>& s) {
        return !s->running && (s->done || s->stopRequested);
    });
}

template <typename Due>
void RoutineScheduler::ResumeDue(long frame, Due due) {
    _frame = frame;
    // Routines started by a resumed routine wait for the next pass.
    const std::size_t n = _routines.size();
    for (std::size_t i = 0; i < n && i < _routines.size(); ++i) {
        auto s = _routines[i];
        if (s->done || s->stopRequested)
            continue;
        if (!s->ownerToken->alive) {
            s->stopRequested = true;
            continue;
        }
        if (frame >= s->notBeforeFrame && due(*s))
            Resume(*s);
    }
    Prune();
}

void RoutineScheduler::ResumeFrameWaits(long frame, double gameTime, double realTime) {
    ResumeDue(frame, [&](const RoutineState& s) {
        switch (s.wait) {
            case WaitKind::NextFrame:
                return true;
            case WaitKind::GameSeconds:
                return gameTime + 1e-9 >= s.until;
            case WaitKind::RealSeconds:
                return realTime + 1e-9 >= s.until;
            case WaitKind::Condition:
                return !s.condition || s.condition();
            default:
                return false;
        }
    });
}

void RoutineScheduler::ResumeEndOfFrame(long frame) {
    _inEndOfFrame = true;
    ResumeDue(frame, [](const RoutineState& s) { return s.wait == WaitKind::EndOfFrame; });
    _inEndOfFrame = false;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(
        _routines.begin(), _routines.end(), [](auto& s) { return !s->done && !s->stopRequested; }));
}

}  // namespace Platform
