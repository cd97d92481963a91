#pragma once
// AnimatorController: an animation graph as a data asset, shared by every animator that
// plays it and never changed after load.
//
// Parameters (float, int, bool, trigger) are what game code sets by name; states play a
// clip at a speed; transitions lead from a state, or from any state, to another when
// all their conditions hold (and, with an exit time, once the state has played that far),
// cross-fading over a duration in seconds. A trigger stays set until a transition that
// tests it is taken. The default state plays first.
//
// Load resolves every name to an index and refuses what cannot work: a transition to a
// state that does not exist, a condition on an unknown parameter or one that does not
// fit the parameter's kind ("greater" on a bool), a default of the wrong kind, a
// transition that would fire every frame (no condition and no exit time), two states or
// parameters of one name, a behaviour of a type that is none.
//
// In content (see the README's "Animation" section):
//
//   {"type": "AnimatorController", "name": "HeroGraph", "defaultState": "Idle",
//    "parameters": [{"name": "Speed", "type": "float"}, {"name": "Die", "type": "trigger"}],
//    "states": [{"name": "Idle", "clip": "HeroIdle",
//                "transitions": [{"to": "Walk", "duration": 0.2,
//                                 "conditions": [{"parameter": "Speed", "mode": "greater",
//                                                 "value": 0.1}]}]}, ...],
//    "anyState": [{"to": "Dead", "duration": 0.1, "conditions": [{"parameter": "Die"}]}]}

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorStateBehaviour.h"
#include "platform/data/DataAsset.h"
#include "platform/data/FieldCodec.h"

namespace Platform {

// The hash animators know parameter and state names by (32-bit FNV-1a): callers that set
// a parameter every frame hash its name once.
constexpr int AnimatorHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// "set" is a trigger's only test; "true"/"false" a bool's; "greater"/"less" a float's or
// an int's; "equals"/"notEqual" an int's.
enum class ConditionMode { True, False, Greater, Less, Equals, NotEqual, Set };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
    int hash = 0;  // set at load
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::Set;
    bool hasMode = false;  // "mode" given (a trigger's may be left out)
    double value = 0.0;    // threshold of greater/less/equals/notEqual
    bool hasValue = false;
    bool valueIsInteger = false;
    std::size_t index = 0;  // set at load: the parameter's index
};

struct AnimatorTransition {
    std::string to;
    float duration = 0.25f;            // cross-fade, seconds
    float exitTime = -1.0f;            // passes the state must have played first; below 0: none
    bool canTransitionToSelf = false;  // any-state transitions: may restart the current state
    std::vector<AnimatorCondition> conditions;  // all must hold
    std::size_t target = 0;                     // set at load: the state's index
};

struct AnimatorState {
    std::string name;
    AnimationClip* clip = nullptr;                // none: the state holds the pose (1 s a pass)
    float speed = 1.0f;                           // 0 or above
    std::vector<AnimatorTransition> transitions;  // tried in order
    // Prototypes; each animator copies them when it binds.
    std::vector<std::shared_ptr<AnimatorStateBehaviour>> behaviours;
    int hash = 0;  // set at load

    float Length() const { return clip && clip->duration > 0.0f ? clip->duration : 1.0f; }
};

// One animated thing of the graph, over all its clips: a part's placement, field or
// blend shape. Animators bind channels, not tracks, so a cross-fade between two clips
// that move the same arm mixes into one value.
struct AnimatorChannel {
    std::size_t part = 0;  // index in Parts()
    ClipProperty property = ClipProperty::Position;
    const ClipTrack* track = nullptr;  // the first track that animates it (names, field)
};

class AnimatorController : public DataAsset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;  // tried before the current state's
    std::string defaultState;                  // empty: the first state

    static void Describe(TypeBuilder<AnimatorController>& t);

    void OnLoaded(ReadContext& ctx) override;
    // A graph built in code: the same checks as at load.
    bool Prepare(std::vector<ContentError>& errors);
    bool Ready() const { return _ready; }

    std::size_t DefaultState() const { return _defaultState; }
    // By Animator::StringToHash of the name; -1 when there is none.
    int FindParameter(int hash) const;
    int FindState(int hash) const;

    // The channels of every clip of the graph and, per state, the channel of each track
    // of its clip. Built on first use, when every clip has loaded.
    const std::vector<std::string>& Parts() const;
    const std::vector<AnimatorChannel>& Channels() const;
    const std::vector<std::size_t>& TrackChannels(std::size_t state) const;

    // Run-time misuse is told once per name for the graph's whole life: true the first
    // time a hash is reported.
    bool FirstReport(int hash) const;

private:
    void BuildLayout() const;

    bool _ready = false;
    std::size_t _defaultState = 0;
    mutable bool _layoutBuilt = false;
    mutable std::vector<std::string> _parts;
    mutable std::vector<AnimatorChannel> _channels;
    mutable std::vector<std::vector<std::size_t>> _trackChannels;
    mutable std::vector<int> _reported;
};

template <>
struct FieldCodec<AnimatorParameter> : SimpleClone<AnimatorParameter> {
    static bool Read(const Json& j, AnimatorParameter& out, ReadContext& ctx);
    static Json Write(const AnimatorParameter& v);
};
template <>
struct FieldCodec<AnimatorCondition> : SimpleClone<AnimatorCondition> {
    static bool Read(const Json& j, AnimatorCondition& out, ReadContext& ctx);
    static Json Write(const AnimatorCondition& v);
};
template <>
struct FieldCodec<AnimatorTransition> : SimpleClone<AnimatorTransition> {
    static bool Read(const Json& j, AnimatorTransition& out, ReadContext& ctx);
    static Json Write(const AnimatorTransition& v);
};
template <>
struct FieldCodec<AnimatorState> : SimpleClone<AnimatorState> {
    static bool Read(const Json& j, AnimatorState& out, ReadContext& ctx);
    static Json Write(const AnimatorState& v);
};

}  // namespace Platform

PLATFORM_ENUM_NAMES(Platform::AnimatorParameterType, "float", "int", "bool", "trigger");
PLATFORM_ENUM_NAMES(Platform::ConditionMode, "true", "false", "greater", "less", "equals",
                    "notEqual", "set");
