#pragma once
// Timed routines as C++20 coroutines. A component starts one with StartRoutine; inside
// it `co_await` one of the waits below, or another Routine to run it to its end:
//
//     Routine Blink() {
//         co_await WaitSeconds(0.5f);   // game time: stands still at time scale 0
//         co_await WaitRealSeconds(1);  // real time
//         co_await NextFrame();
//         co_await EndOfFrame();
//         co_await WaitUntil([&] { return done; });
//     }
//
// The scheduler resumes routines between frames; nothing runs on another thread. A
// routine belongs to an engine object (a component, in practice) and to the scheduler it
// was started on: its waits read that scheduler's clock, so nothing here needs an engine.

#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/object/EngineObject.h"

namespace Platform {

class Clock;
class RoutineScheduler;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = o._handle;
            o._handle = {};
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

    // Awaiting a routine runs it nested, in the same scheduler slot as the caller.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (_handle)
            _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Condition };

struct RoutineState {
    Routine::Handle root;
    std::coroutine_handle<> current;
    RoutineScheduler* scheduler = nullptr;
    const EngineObject* owner = nullptr;
    std::shared_ptr<const LifeToken> ownerToken;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    long notBeforeFrame = 0;
    std::function<bool()> condition;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
    // Where the scheduler keeps it: its place in the start order, and its neighbours
    // among the routines of the same owner (listed while `listed`).
    std::size_t slot = 0;
    RoutineState* previousOfOwner = nullptr;
    RoutineState* nextOfOwner = nullptr;
    bool listed = false;

    ~RoutineState() {
        if (root)
            root.destroy();
    }
};

using RoutineHandle = std::weak_ptr<RoutineState>;

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter WaitSeconds(double seconds) {
    return {WaitKind::GameSeconds, seconds, {}};
}
inline WaitAwaiter WaitRealSeconds(double seconds) {
    return {WaitKind::RealSeconds, seconds, {}};
}
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0.0, {}};
}
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0.0, {}};
}
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Condition, 0.0, std::move(condition)};
}

// Owns every running routine and resumes them at their points of the frame.
class RoutineScheduler {
public:
    // Game and real seconds are waited for on `clock`, which outlives the scheduler.
    explicit RoutineScheduler(const Clock& clock) : _clock(clock) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(const EngineObject& owner, Routine routine);
    // Stops the routine on whichever scheduler runs it; an empty handle does nothing.
    // A stopped routine is freed at once, or, when it is the one running (it stopped
    // itself or its owner), as soon as it suspends.
    static void Stop(const RoutineHandle& handle);
    // Stops the routines `owner` started here, at a cost of what it owns: the others are
    // not looked at.
    void StopAll(const EngineObject& owner);
    void StopEverything();

    // Frame points: after Update (frame waits, seconds, conditions) and at the end of
    // the frame.
    void ResumeFrameWaits(long frame, double gameTime, double realTime);
    void ResumeEndOfFrame(long frame);

    std::size_t Count() const;

private:
    friend struct WaitAwaiter;
    struct OwnerRoutines {
        RoutineState* first = nullptr;
        RoutineState* last = nullptr;
    };

    void Resume(RoutineState& s);
    template <typename Due>
    void ResumeDue(long frame, Due due);
    void List(RoutineState& s);
    void Unlist(RoutineState& s);
    // Frees a routine that is not running: it leaves its slot empty and its owner's list.
    void Release(RoutineState& s);
    // Frees every stopped or finished routine that is not running and closes the gaps.
    void Prune();

    const Clock& _clock;
    // In start order, the order they resume in; a freed routine leaves its slot empty
    // until the list is compacted, so freeing one never moves the others.
    std::vector<std::shared_ptr<RoutineState>> _routines;
    std::size_t _emptySlots = 0;
    // While a pass walks _routines by index, slots keep their places.
    int _walking = 0;
    // The routines of each owner, by its life token (which the routines keep alive, so
    // no other owner can come to share it).
    std::unordered_map<const LifeToken*, OwnerRoutines> _byOwner;
    long _frame = 0;
    bool _inEndOfFrame = false;
};

}  // namespace Platform
