#pragma once
// The engine's clocks. Game time is real time scaled by the global time scale; real
// time ignores it. Durations are seconds.

namespace Platform {

class Clock {
public:
    // Game (scaled) time. Inside a fixed step, DeltaTime() is the fixed step.
    float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    double Time() const { return _inFixedStep ? _fixedTime : _time; }
    // Real time, independent of the time scale.
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    double UnscaledTime() const { return _unscaledTime; }
    // The physics step: fixed length in game time.
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float step) { _fixedDeltaTime = step > 0.0001f ? step : 0.0001f; }
    double FixedTime() const { return _fixedTime; }

    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }

    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    long FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }

    // Longest real frame the game clock follows, so a stall does not explode physics.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    // Driven by the frame loop.
    void BeginFrame(float realDelta) {
        _unscaledDeltaTime = realDelta < 0.0f ? 0.0f : realDelta;
        _unscaledTime += _unscaledDeltaTime;
        float clamped =
            _unscaledDeltaTime > kMaximumDeltaTime ? kMaximumDeltaTime : _unscaledDeltaTime;
        _deltaTime = clamped * _timeScale;
        _time += _deltaTime;
        _accumulator += _deltaTime;
        ++_frameCount;
    }
    // True while another fixed step is due; each true answer enters that step.
    bool NextFixedStep() {
        if (_accumulator + 1e-6 < _fixedDeltaTime) {
            _inFixedStep = false;
            return false;
        }
        _accumulator -= _fixedDeltaTime;
        _fixedTime += _fixedDeltaTime;
        _inFixedStep = true;
        return true;
    }
    void EndFixedSteps() { _inFixedStep = false; }

private:
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    double _fixedTime = 0.0;
    double _accumulator = 0.0;
    float _fixedDeltaTime = 0.02f;
    float _timeScale = 1.0f;
    int _targetFrameRate = -1;
    long _frameCount = 0;
    bool _inFixedStep = false;
};

}  // namespace Platform
