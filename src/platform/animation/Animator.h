#pragma once
// Animator: plays an animation graph (AnimatorController) on its object and the parts
// beneath it. Every frame the graph picks what plays, as a short list of (state, time,
// weight), and the animator samples those clips, mixes them channel by channel and
// writes the result to the parts; the graph itself never touches a transform.
//
// Binding happens on the first frame: each part path of the graph is looked up once
// below the animator's object, each channel finds its transform, field or blend shape,
// and the value it has then is kept as the rest value that fills in where a fading clip
// does not animate the channel. A channel no playing clip animates is left alone, so
// code may move a part the current clips do not. A part that is missing is one warning
// at bind, and its tracks are skipped.
//
// Parameters are set by name or by the hash of the name (StringToHash, computed once by
// the caller). A name the graph does not have, or a parameter of another kind, is one
// warning per name for the graph's whole life and changes nothing. SetFloat with a damp
// time moves the value toward the target as SmoothDamp does (Smoothing.h), keeping the
// velocity between calls; a plain SetFloat sets the value and stops that motion.
//
// Switched off, the animator freezes: the pose stays, time stands still, parameters can
// still be set, and switched on again it carries on where it was. Clip events and state
// behaviours run on the engine's thread inside the animation pass; they may set
// parameters, switch this or any animator off and destroy objects.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateBehaviour.h"
#include "platform/animation/IAnimatorTriggers.h"
#include "platform/scene/Component.h"

namespace Platform {

class AnimatorSystem;
class IBlendShapeTarget;
struct LifeToken;

// One entry of what plays: a state, how far it has played and its share of the pose.
struct AnimatorPlayback {
    std::size_t state = 0;
    double time = 0.0;      // seconds played since the state started, not wrapped
    float weight = 0.0f;    // 0 to 1; the weights of all entries add up to 1
    float fadeFrom = 0.0f;  // the weight when the current cross-fade began
    double previousTime = 0.0;
    std::size_t nextEvent = 0;  // the next event of the clip to fire
    std::int64_t pass = 0;      // passes of a looping clip completed, for its events
};

class Animator : public Component, public IAnimatorTriggers {
public:
    // At most this many states play at once; a cross-fade beyond it drops the weakest.
    static constexpr std::size_t kMaxPlaying = 4;

    AnimatorController* controller = nullptr;  // the graph; none: the animator does nothing
    float speed = 1.0f;                        // times every state's speed; 0 pauses

    static void Describe(TypeBuilder<Animator>& t);
    static int StringToHash(std::string_view name) { return AnimatorHash(name); }

    Animator();
    ~Animator() override;

    // ---- parameters ----
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    void SetTrigger(std::string_view name) override;
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;

    // ---- what plays ----
    // The state transitions start from: the one being faded to during a cross-fade.
    AnimatorStateInfo GetCurrentStateInfo() const;
    bool IsInTransition() const { return _fading; }
    // The blend of the last frame, the current state last.
    std::span<const AnimatorPlayback> Playing() const { return _playing; }
    // This animator's own copy of a behaviour of the graph (the first of type T).
    template <typename T>
    T* GetBehaviour() const {
        for (auto& list : _behaviours) {
            for (auto& b : list) {
                if (auto* t = dynamic_cast<T*>(b.get()))
                    return t;
            }
        }
        return nullptr;
    }

    // Moves the graph and the pose on by `deltaTime` seconds of game time (times `speed`).
    // The animation pass calls it every frame while the animator is on; it does nothing
    // while the animator is off.
    void Advance(float deltaTime);
    // Looks the parts up again (after the model below was rebuilt) and keeps their
    // current values as rest values; what plays goes on.
    void Rebind();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;
    struct ParameterValue {
        float value = 0.0f;     // floats
        int integer = 0;        // ints
        bool on = false;        // bools and triggers
        float velocity = 0.0f;  // of a damped float, units per second
    };
    struct Binding {
        std::shared_ptr<LifeToken> token;  // of the part, or of the component that is the target
        Transform* transform = nullptr;
        float* field = nullptr;
        IBlendShapeTarget* shapes = nullptr;
        int shape = -1;
        glm::vec4 rest{0.0f};  // position, scale, rotation (x, y, z, w), a field or a weight
        bool Live() const;
    };
    struct Notification {
        enum Kind { Enter, Exit } kind;
        std::size_t state;
        double time;
    };

    // Makes the state below belong to `controller` (fresh from its defaults when it
    // changed since the last call).
    void Sync();
    ParameterValue* Parameter(int id, std::string_view name, AnimatorParameterType type);
    // The value to read: this animator's, or the graph's default before it has bound.
    const ParameterValue* ReadParameter(int id, std::string_view name, AnimatorParameterType type,
                                        ParameterValue& scratch) const;
    bool Usable(const AnimatorController* graph, std::string_view name) const;
    void Report(const AnimatorController& graph, int id, std::string_view name,
                AnimatorParameterType wanted) const;
    void BindChannels();

    AnimatorStateInfo InfoOf(std::size_t state, double time) const;
    const AnimatorTransition* PickTransition() const;
    bool Holds(const AnimatorTransition& t, const AnimatorPlayback& from) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void StartTransition(const AnimatorTransition& t);
    void StartPlaying(std::size_t state, float weight);
    void StopPlaying(std::size_t index);
    void UpdateWeights(float deltaTime);
    void SamplePose();
    bool FireEvents(AnimatorPlayback& p);
    void CallEvent(const AnimationClip& clip, const ClipEvent& event);
    bool Notify();
    bool StillRunning() const { return IsActiveAndEnabled(); }

    // The graph the state below belongs to (`controller` may be changed at any time; the
    // next frame binds the new one).
    const AnimatorController* _graph = nullptr;
    std::vector<ParameterValue> _parameters;  // per parameter of _graph
    mutable bool _reportedNoGraph = false;
    bool _channelsBound = false;
    std::vector<Binding> _bindings;  // per channel of the graph
    std::vector<glm::vec4> _sum;     // per channel, this frame's weighted values
    std::vector<float> _weights;     // per channel, their total weight
    std::vector<std::vector<std::unique_ptr<AnimatorStateBehaviour>>> _behaviours;  // per state
    std::vector<AnimatorPlayback> _playing;
    std::vector<Notification> _notifications;
    std::vector<int> _reportedEvents;  // operations no component took, told once each
    bool _fading = false;
    float _fadeElapsed = 0.0f;
    float _fadeDuration = 0.0f;
    bool _advancing = false;
    AnimatorSystem* _system = nullptr;  // while enabled
    std::size_t _slot = 0;              // in the system's list
};

}  // namespace Platform
