/*
 * Runs coroutines in steps on the caller's thread, each chain of nested routines sharing one
 * RoutineState. Starting a routine runs it to its first wait, which records in that state what it
 * waits for and which frame may resume it at the earliest. The two frame passes then walk the
 * slots in start order and resume what is due. Stopping sets a flag first and frees the coroutine
 * only when it is not running, and slots are compacted only when no walk is under way.
 */
#include "platform/routine/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace Platform {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A nested routine hands control straight back to its caller. `current` moves first, because
    // the finished child's frame goes away with the Routine object the caller holds.
    if (p.continuation) {
        if (p.state)
            p.state->current = p.continuation;
        return p.continuation;
    }
    if (p.state)
        p.state->done = true;
    // The outermost routine has nobody to continue, so control returns to the resume() call in
    // Resume.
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
    // The flag covers the whole chain, since nested routines share the state: the scheduler will
    // not resume it again.
    if (state)
        state->stopRequested = true;
}

// The child borrows the caller's state, so its waits land in the same slot. Returning its handle
// starts it at once, without a nested resume() call.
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
    // Every wait but this one skips to a later frame, even WaitSeconds(0). A routine resumed by
    // the frame pass of frame 10 that awaits EndOfFrame gets 10 and runs at that frame's end;
    // awaiting it again in the end pass gives 11, so it cannot run twice there.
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
    s->slot = _routines.size();
    _routines.push_back(s);
    // Listed before its first step, so that a StopAll for the owner made during that step finds
    // it.
    List(*s);
    // Like the engines we follow, a routine runs at once up to its first wait.
    Resume(*s);
    if (s->done || s->stopRequested) {
        // It was running until now, so nothing freed it meanwhile.
        Release(*s);
        return {};
    }
    return s;
}

void RoutineScheduler::Resume(RoutineState& s) {
    if (s.done || s.stopRequested || !s.current)
        return;
    s.running = true;
    // Cleared before resuming, because the next wait fills these fields again while the coroutine
    // runs.
    s.wait = WaitKind::None;
    s.condition = nullptr;
    s.current.resume();
    s.running = false;
}

void RoutineScheduler::List(RoutineState& s) {
    OwnerRoutines& list = _byOwner[s.ownerToken.get()];
    s.previousOfOwner = list.last;
    s.nextOfOwner = nullptr;
    if (list.last)
        list.last->nextOfOwner = &s;
    else
        list.first = &s;
    list.last = &s;
    s.listed = true;
}

void RoutineScheduler::Unlist(RoutineState& s) {
    if (!s.listed)
        return;
    s.listed = false;
    auto it = _byOwner.find(s.ownerToken.get());
    PLATFORM_CHECK(it != _byOwner.end(), "a routine is missing from its owner's list");
    OwnerRoutines& list = it->second;
    if (s.previousOfOwner)
        s.previousOfOwner->nextOfOwner = s.nextOfOwner;
    else
        list.first = s.nextOfOwner;
    if (s.nextOfOwner)
        s.nextOfOwner->previousOfOwner = s.previousOfOwner;
    else
        list.last = s.previousOfOwner;
    s.previousOfOwner = s.nextOfOwner = nullptr;
    if (!list.first)
        _byOwner.erase(it);
}

void RoutineScheduler::Release(RoutineState& s) {
    PLATFORM_CHECK(!s.running && s.slot < _routines.size() && _routines[s.slot].get() == &s,
                   "a routine freed while it runs, or one this scheduler does not hold");
    Unlist(s);
    // Freed last: the routine's frame may run destructors that start or stop others.
    std::shared_ptr<RoutineState> freed = std::move(_routines[s.slot]);
    ++_emptySlots;
    // Compacts only when at least 64 slots and half of the list are empty, which spreads the cost:
    // 64 empty of 100 compacts, 64 of 200 does not.
    if (_walking == 0 && _emptySlots >= 64 && _emptySlots * 2 >= _routines.size())
        Prune();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto s = handle.lock()) {
        if (s->done || s->stopRequested)
            return;
        s->stopRequested = true;
        // A running routine is only flagged here; Start or the next Prune frees it once it has
        // suspended.
        if (!s->running)
            s->scheduler->Release(*s);
    }
}

void RoutineScheduler::StopAll(const EngineObject& owner) {
    if (_byOwner.empty())
        return;
    const LifeToken* token = owner.Token().get();
    // One at a time: freeing a routine may start or stop others of the same owner.
    for (auto it = _byOwner.find(token); it != _byOwner.end(); it = _byOwner.find(token)) {
        RoutineState& s = *it->second.first;
        // Unlisted even if it is running and cannot be freed yet; otherwise the loop would find
        // the same first entry forever.
        Unlist(s);
        s.stopRequested = true;
        if (!s.running)
            Release(s);
    }
}

void RoutineScheduler::StopEverything() {
    // Keeps Release from compacting under the index. The size is read again each turn, so routines
    // started by destructors are stopped too.
    ++_walking;
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        RoutineState* s = _routines[i].get();
        if (!s)
            continue;
        s->stopRequested = true;
        if (!s->running)
            Release(*s);
    }
    --_walking;
    Prune();
}

void RoutineScheduler::Prune() {
    if (_walking > 0)
        return;
    // A routine that stops itself (or whose owner goes) while it runs is freed only
    // once it has suspended, never from under its own frame.
    std::vector<std::shared_ptr<RoutineState>> freed;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        std::shared_ptr<RoutineState>& s = _routines[i];
        if (!s)
            continue;
        if (!s->running && (s->done || s->stopRequested)) {
            Unlist(*s);
            freed.push_back(std::move(s));
            continue;
        }
        // Survivors slide down in order and learn their new place: with slot 1 of three empty, the
        // third routine moves to slot 1. Release relies on this index.
        s->slot = kept;
        if (kept != i)
            _routines[kept] = std::move(s);
        ++kept;
    }
    _routines.resize(kept);
    _emptySlots = 0;
    // `freed` goes last, with the list already whole again.
}

template <typename Due>
void RoutineScheduler::ResumeDue(long frame, Due due) {
    _frame = frame;
    // Routines started by a resumed routine wait for the next pass.
    const std::size_t n = _routines.size();
    ++_walking;
    for (std::size_t i = 0; i < n && i < _routines.size(); ++i) {
        // A copy of the pointer, since a resumed routine may start others and reallocate the
        // vector, or a condition may stop this very routine and empty its slot.
        auto s = _routines[i];
        if (!s || s->done || s->stopRequested)
            continue;
        if (!s->ownerToken->alive) {
            s->stopRequested = true;
            continue;
        }
        // The frame is tested first, so a condition is not called before its first allowed frame.
        if (frame >= s->notBeforeFrame && due(*s))
            Resume(*s);
    }
    --_walking;
    Prune();
}

void RoutineScheduler::ResumeFrameWaits(long frame, double gameTime, double realTime) {
    ResumeDue(frame, [&](const RoutineState& s) {
        switch (s.wait) {
            case WaitKind::NextFrame:
                return true;
            case WaitKind::GameSeconds:
                // The small tolerance keeps rounding in the summed times from delaying a wait by a
                // frame.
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
    // Read by WaitAwaiter during the pass to push a repeated end-of-frame wait to the next frame.
    _inEndOfFrame = true;
    ResumeDue(frame, [](const RoutineState& s) { return s.wait == WaitKind::EndOfFrame; });
    _inEndOfFrame = false;
}

std::size_t RoutineScheduler::Count() const {
    // Skips empty slots and also routines already stopped but not yet freed.
    return static_cast<std::size_t>(std::count_if(_routines.begin(), _routines.end(), [](auto& s) {
        return s && !s->done && !s->stopRequested;
    }));
}

}  // namespace Platform
