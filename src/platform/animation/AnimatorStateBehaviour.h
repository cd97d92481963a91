#pragma once
// AnimatorStateBehaviour: code attached to a state of an animation graph, told when the
// state starts playing, every frame while it plays (fading in or out included) and when
// it has stopped (its fade-out done). The hero's attack state carries one.
//
// A behaviour type registers like a data asset type (its fields, if any, in Describe),
// and a graph lists it under a state: {"type": "PlayerAttackAnimation", ...fields}. The
// graph keeps that entry as a prototype; each animator playing the graph gets its own
// copy when it binds, so a behaviour may keep per-animator state in its fields.
//
// Switching the animator off, or destroying it, tells no behaviour anything: the state
// has not ended, it is frozen (or gone), as in the engine the game was designed against.

#include <string_view>

#include "platform/data/DataAsset.h"

namespace Platform {

class Animator;

struct AnimatorStateInfo {
    std::string_view name;
    int nameHash = 0;             // Animator::StringToHash(name)
    float normalizedTime = 0.0f;  // passes played: 0.5 is half way through the first
    float length = 0.0f;          // seconds of one pass at speed 1
    float speed = 1.0f;           // the state's speed times the animator's
    bool loop = false;
};

class AnimatorStateBehaviour : public DataAsset {
public:
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {}
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {}
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) {}
};

}  // namespace Platform
