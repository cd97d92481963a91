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
#include <functional>
#include <memory>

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
    static void Stop(const RoutineHandle& handle);
    void StopAll(const EngineObject& owner);
    void StopEverything();

    // Frame points: after Update (frame waits, seconds, conditions) and at the end of
    // the frame.
    void ResumeFrameWaits(long frame, double gameTime, double realTime);
    void ResumeEndOfFrame(long frame);

    std::size_t Count() const;

private:
    friend struct WaitAwaiter;
    void Resume(RoutineState& s);
    template <typename Due>
    void ResumeDue(long frame, Due due);
    void Prune();

    const Clock& _clock;
    std::vector<std::shared_ptr<RoutineState>> _routines;
    long _frame = 0;
    bool _inEndOfFrame = false;
};

}  // namespace Platform
