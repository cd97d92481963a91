#pragma once
// One effect of a feedback set, as content writes it: a JSON object in the player's
// "effects" list, e.g.
//
//     {"kind": "Sound", "delay": 0.1, "clip": "Win", "volume": 0.8}
//     {"kind": "ScalePunch", "target": "Hero/Body", "strength": [0.2, 0.2, 0.2], "duration": 0.3}
//     {"kind": "Wait", "duration": 0.5}
//
// Keys a kind does not use may be left out; every key is checked all the same (an unknown
// key, a wrong value or a negative delay, duration, volume or vibrato is a content error at
// its JSON path), and a kind that needs a value it lacks (a sound without a clip, a trigger
// without a name) is refused at load instead of doing nothing at play.

#include <string>

#include <glm/glm.hpp>

#include "platform/data/EnumNames.h"
#include "platform/object/Json.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {

class GameObject;
class ReadContext;

enum class FeedbackEffectKind : unsigned char {
    Sound,            // clip on the effects mixer group, at volume
    Particles,        // plays the ParticleSystem of the target
    ScalePunch,       // the target's local scale swings out by strength and back
    PositionShake,    // the target's local position shakes up to strength and settles
    CameraShake,      // asks the camera (the target's, else the scene's) to shake
    SetActive,        // the target becomes active or inactive
    AnimatorTrigger,  // sets a trigger of the target's animator
    Wait,             // holds the next effects back by duration
};

struct FeedbackEffect {
    FeedbackEffectKind kind = FeedbackEffectKind::Wait;
    // Seconds after the effect before it started (after a Wait, after it ended); the
    // first effect's delay counts from Play.
    float delay = 0.0f;
    // Seconds a Wait holds, a punch swings, a shake shakes.
    float duration = 0.2f;
    // The object the effect acts on; unset: the player's own object.
    Ref<GameObject> target;
    std::string clip;  // Sound: the clip's name under content/sounds
    float volume = 1.0f;
    glm::vec3 strength{0.1f};  // ScalePunch, PositionShake: the swing per axis
    int vibrato = 10;          // swings per second
    float elasticity = 1.0f;   // ScalePunch: 0..1, how far swings go back past the start
    float amplitude = 0.1f;    // CameraShake
    bool active = true;        // SetActive
    std::string trigger;       // AnimatorTrigger: the parameter's name

    // How long the effect keeps the set playing once it has started.
    float Length() const;
};

template <>
struct FieldCodec<FeedbackEffect> {
    static bool Read(const Json& j, FeedbackEffect& out, ReadContext& ctx);
    static Json Write(const FeedbackEffect& e);
    static void Clone(FeedbackEffect& dst, const FeedbackEffect& src, const CloneMap& map);
};

}  // namespace Platform

PLATFORM_ENUM_NAMES(Platform::FeedbackEffectKind, "Sound", "Particles", "ScalePunch",
                    "PositionShake", "CameraShake", "SetActive", "AnimatorTrigger", "Wait");
