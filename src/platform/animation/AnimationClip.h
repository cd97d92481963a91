#pragma once
// AnimationClip: a data asset of keyframed tracks and timed events, shared by every
// animator that plays it and never changed after load.
//
// A track animates one property of one part, a part being the animated object itself
// ("") or a descendant named by its path from it ("Body/ArmL"):
//
//   position, rotation, scale   the part's local placement; rotation keys are Euler
//                               degrees, each angle its own curve
//   field                       a float field of one of the part's components, named
//                               by the component's registered type (the component is
//                               of exactly that type) and the field
//   blendShape                  a blend-shape weight (0 to 100) of the part's mesh,
//                               through IBlendShapeTarget
//
// An event calls a named operation on the components of the animated object when the
// clip's time passes its time (Operations.h). A looping clip starts again at its end;
// one that does not holds its last pose.
//
// Load checks everything once: the duration is above 0, every track has keys in
// strictly ascending time within [0, duration], no two tracks animate the same thing,
// a field track names a registered component type and a float field of it, and every
// event lies within the clip and names an operation some registered type offers. Part
// paths become indices into Parts(), so players resolve each path once, not per frame.
//
// In content (see the README's "Animation" section):
//
//   {"type": "AnimationClip", "name": "Walk", "duration": 1, "loop": true,
//    "tracks": [{"path": "Body/LegL", "property": "rotation",
//                "keys": [[0, [25, 0, 0]], [0.5, [-25, 0, 0]], [1, [25, 0, 0]]]}],
//    "events": [{"time": 0.5, "operation": "LeftFoot"}]}

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/Keyframes.h"
#include "platform/data/DataAsset.h"
#include "platform/data/FieldCodec.h"

namespace Platform {

enum class ClipProperty { Position, Rotation, Scale, Field, BlendShape };

struct ClipTrack {
    std::string path;  // the part, from the animated object ("" is the object itself)
    ClipProperty property = ClipProperty::Position;
    std::string component;  // field tracks: the component's registered type name
    std::string name;       // field tracks: the float field; blend-shape tracks: the shape
    Keyframes keys{3};      // three components for position, rotation and scale, else one

    // Set when the track is read: the component type and the field's accessor.
    const TypeInfo* componentType = nullptr;
    const FieldInfo* field = nullptr;
    // Set at load: index of `path` in the clip's Parts().
    std::size_t part = 0;

    // Whether two tracks animate the same thing (same part and property, same field or
    // shape).
    bool SameTarget(const ClipTrack& other) const;
};

struct ClipEvent {
    float time = 0.0f;      // seconds from the start of the clip
    std::string operation;  // called on every component of the animated object that has it
};

class AnimationClip : public DataAsset {
public:
    float duration = 1.0f;  // seconds; above 0
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  // in time order once loaded

    static void Describe(TypeBuilder<AnimationClip>& t);

    // Load checks and preparation (the file's errors go to ctx). A clip built in code
    // goes through Prepare, which does the same; players use only clips that are Ready.
    void OnLoaded(ReadContext& ctx) override;
    bool Prepare(std::vector<ContentError>& errors);
    bool Ready() const { return _ready; }

    // Every distinct track path, in order of first use.
    const std::vector<std::string>& Parts() const { return _parts; }

private:
    std::vector<std::string> _parts;
    bool _ready = false;
};

template <>
struct FieldCodec<ClipTrack> : SimpleClone<ClipTrack> {
    static bool Read(const Json& j, ClipTrack& out, ReadContext& ctx);
    static Json Write(const ClipTrack& v);
};

template <>
struct FieldCodec<ClipEvent> : SimpleClone<ClipEvent> {
    static bool Read(const Json& j, ClipEvent& out, ReadContext& ctx);
    static Json Write(const ClipEvent& v);
};

}  // namespace Platform

PLATFORM_ENUM_NAMES(Platform::ClipProperty, "position", "rotation", "scale", "field", "blendShape");
