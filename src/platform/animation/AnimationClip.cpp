/*
 * Reads, checks and writes animation clips made of keyed tracks and timed events. The codecs turn
 * JSON into tracks and events and report errors at the path of the key concerned. OnLoaded then
 * checks the clip as a whole, resolves field tracks to registered float fields, gives each track
 * the index of its part and sorts the events by time. Prepare runs the same pass on a clip outside
 * a normal load. Checks mostly carry on after an error so that one pass reports several, and
 * _ready ends up true only when none failed.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/data/ContentJson.h"
#include "platform/scene/Operations.h"

namespace Platform {

namespace {

std::string Seconds(float v) {
    return fmt::format("{} s", v);
}

// Field and blend-shape tracks hold one number per key, the other properties three. The reader and
// CheckTrack both rely on this count.
int ComponentsOf(ClipProperty p) {
    return p == ClipProperty::Field || p == ClipProperty::BlendShape ? 1 : 3;
}

bool ReadString(const Json& j, std::string_view key, std::string& out, ReadContext& ctx) {
    const Json* v = Member(j, key);
    // A missing key counts as success and leaves `out` as it was; whether an empty string is
    // acceptable is decided later, in CheckTrack.
    if (!v)
        return true;
    ScopedPath p(ctx, std::string(key));
    return FieldCodec<std::string>::Read(*v, out, ctx);
}

// The float field `field` of the registered component type `component`, with errors at
// the keys that name them.
bool ResolveField(ClipTrack& track, ReadContext& ctx) {
    bool ok = true;
    const TypeInfo* type = nullptr;
    {
        ScopedPath p(ctx, "component");
        if (track.component.empty()) {
            ctx.Error(
                "a field track needs \"component\" (the registered type of the component "
                "that holds the field)");
            ok = false;
        } else if (!(type = TypeRegistry::Global().Find(track.component))) {
            ctx.Error("unknown component type " + Quoted(track.component));
            ok = false;
        } else if (type->isAsset) {
            ctx.Error(Quoted(track.component) + " is a data asset type, not a component");
            ok = false;
            // Forgotten so that the field lookup below is skipped for an asset type. The name test
            // still runs, so a bad component and a missing name are both reported.
            type = nullptr;
        }
    }
    ScopedPath p(ctx, "name");
    if (track.name.empty()) {
        ctx.Error("a field track needs \"name\" (the float field it animates)");
        return false;
    }
    if (!type)
        return false;
    const FieldInfo* field = type->FindField(track.name);
    if (!field) {
        std::vector<std::string_view> names;
        for (const FieldInfo& f : type->fields) {
            // Only float fields are offered as suggestions, so the hint does not lead to a field
            // that the next check would refuse.
            if (f.floatValue)
                names.push_back(f.name);
        }
        const std::string hint = ClosestName(track.name, names);
        ctx.Error(type->name + " has no field " + Quoted(track.name) +
                  (hint.empty() ? std::string() : " (did you mean " + Quoted(hint) + "?)"));
        return false;
    }
    if (!field->floatValue) {
        ctx.Error("field " + Quoted(track.name) + " of " + type->name +
                  " is not a float: only float fields can be animated");
        return false;
    }
    // Stored only after both lookups succeed, so a set field pointer means that the track is
    // resolved.
    track.componentType = type;
    track.field = field;
    return ok;
}

// What a track names must exist and fit its property.
bool CheckTrack(ClipTrack& track, ReadContext& ctx) {
    bool ok = true;
    // Read builds the keys with this same count, so a mismatch points to a track filled in some
    // other way, for example a position track with one number per key.
    if (track.keys.Components() != ComponentsOf(track.property)) {
        ScopedPath p(ctx, "keys");
        ctx.Error("a " + EnumName(track.property) + " track has keys of " +
                  std::to_string(ComponentsOf(track.property)) + " components, these have " +
                  std::to_string(track.keys.Components()));
        ok = false;
    }
    if (track.keys.Empty()) {
        ScopedPath p(ctx, "keys");
        ctx.Error("a track needs at least one key");
        ok = false;
    }
    // A field resolved by an earlier pass is kept. `ok` stands last so that resolution, with its
    // own error messages, also runs for a track whose keys were refused.
    if (track.property == ClipProperty::Field)
        return (track.field || ResolveField(track, ctx)) && ok;
    if (!track.component.empty()) {
        ScopedPath p(ctx, "component");
        ctx.Error("only field tracks name a component");
        ok = false;
    }
    if (track.property == ClipProperty::BlendShape) {
        if (track.name.empty()) {
            ctx.Error("a blend-shape track needs \"name\" (the shape it weights)");
            ok = false;
        }
    } else if (!track.name.empty()) {
        ScopedPath p(ctx, "name");
        ctx.Error("only field and blend-shape tracks have a name");
        ok = false;
    }
    return ok;
}

}  // namespace

// Tells whether two tracks would drive the same value. Two position tracks on one path do; two
// field tracks on one path do only if component and name match as well. Keys and interpolation
// play no part.
bool ClipTrack::SameTarget(const ClipTrack& other) const {
    if (path != other.path || property != other.property)
        return false;
    if (property == ClipProperty::Field)
        return component == other.component && name == other.name;
    if (property == ClipProperty::BlendShape)
        return name == other.name;
    return true;
}

bool FieldCodec<ClipTrack>::Read(const Json& j, ClipTrack& out, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected a track ({\"path\": ..., \"property\": ..., \"keys\": [...]}), got " +
                  JsonTypeName(j));
        return false;
    }
    CheckKeys(j, {"path", "property", "component", "name", "interpolation", "keys"}, ctx);
    ClipTrack track;
    bool ok = ReadString(j, "path", track.path, ctx);
    if (const Json* p = Member(j, "property")) {
        ScopedPath at(ctx, "property");
        // The read stands before `&& ok` here and below, so an earlier failure does not keep later
        // keys from being read and reported.
        ok = FieldCodec<ClipProperty>::Read(*p, track.property, ctx) && ok;
    } else {
        ctx.Error("missing \"property\" (position, rotation, scale, field or blendShape)");
        // Gives up at once, unlike the other missing keys: without the property the number of
        // components per key is unknown and the keys cannot be read.
        return false;
    }
    ok = ReadString(j, "component", track.component, ctx) && ok;
    ok = ReadString(j, "name", track.name, ctx) && ok;
    Interpolation interpolation = Interpolation::Cubic;
    if (const Json* i = Member(j, "interpolation")) {
        ScopedPath at(ctx, "interpolation");
        ok = FieldCodec<Interpolation>::Read(*i, interpolation, ctx) && ok;
    }
    // Must follow the reading of property and interpolation, since both shape the key container
    // that ReadKeys fills.
    track.keys = Keyframes(ComponentsOf(track.property), interpolation);
    if (const Json* k = Member(j, "keys")) {
        ScopedPath at(ctx, "keys");
        ok = Keyframes::ReadKeys(*k, track.keys, ctx) && ok;
    } else {
        ctx.Error("missing \"keys\" (the track's keys, [time, value] each)");
        ok = false;
    }
    // Assigned even when `ok` is false, so a caller has to go by the return value. The two early
    // returns leave `out` untouched.
    out = std::move(track);
    return ok;
}

Json FieldCodec<ClipTrack>::Write(const ClipTrack& v) {
    Json j{{"path", v.path},
           {"property", EnumName(v.property)},
           {"interpolation", EnumName(v.keys.GetInterpolation())},
           {"keys", v.keys.WriteKeys()}};
    // Left out when empty; reading such a track back gives the same empty string.
    if (!v.component.empty())
        j["component"] = v.component;
    if (!v.name.empty())
        j["name"] = v.name;
    return j;
}

bool FieldCodec<ClipEvent>::Read(const Json& j, ClipEvent& out, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected an event ({\"time\": ..., \"operation\": ...}), got " +
                  JsonTypeName(j));
        return false;
    }
    CheckKeys(j, {"time", "operation"}, ctx);
    bool ok = true;
    if (const Json* t = Member(j, "time")) {
        ScopedPath p(ctx, "time");
        // Written straight into `out`, so a failed read can leave an event half filled.
        ok = FieldCodec<float>::Read(*t, out.time, ctx);
    } else {
        ctx.Error("missing \"time\" (seconds from the start of the clip)");
        ok = false;
    }
    if (const Json* o = Member(j, "operation")) {
        ScopedPath p(ctx, "operation");
        ok = FieldCodec<std::string>::Read(*o, out.operation, ctx) && ok;
    } else {
        ctx.Error("missing \"operation\" (the operation the event calls)");
        ok = false;
    }
    return ok;
}

Json FieldCodec<ClipEvent>::Write(const ClipEvent& v) {
    return Json{{"time", v.time}, {"operation", v.operation}};
}

void AnimationClip::Describe(TypeBuilder<AnimationClip>& t) {
    t.Field("duration", &AnimationClip::duration);
    t.Field("loop", &AnimationClip::loop);
    t.Field("tracks", &AnimationClip::tracks);
    t.Field("events", &AnimationClip::events);
}

void AnimationClip::OnLoaded(ReadContext& ctx) {
    // Results of an earlier pass are dropped first, because Prepare can run this again on the same
    // clip.
    _ready = false;
    _parts.clear();
    bool ok = true;
    const bool durationOk = duration > 0.0f && std::isfinite(duration);
    if (!durationOk) {
        ScopedPath p(ctx, "duration");
        ctx.Error("the duration must be above 0 s, got " + Seconds(duration));
        ok = false;
    }
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        ClipTrack& track = tracks[i];
        ScopedPath inTracks(ctx, "tracks");
        ScopedPath at(ctx, i);
        ok = CheckTrack(track, ctx) && ok;
        // Skipped when the duration is invalid; measuring keys against it would bury the real
        // error under one message per key. Both ends are allowed: in a 2 s clip, keys at 0 and 2
        // pass.
        for (std::size_t k = 0; durationOk && k < track.keys.Count(); ++k) {
            const float time = track.keys.Time(k);
            if (time < 0.0f || time > duration) {
                ScopedPath keys(ctx, "keys");
                ScopedPath key(ctx, k);
                ctx.Error("key at " + Seconds(time) + " lies outside the clip (0 to " +
                          Seconds(duration) + ")");
                ok = false;
            }
        }
        // Compares with earlier tracks only, so a clashing pair is reported once, at the later
        // track, and the break limits that track to one such error.
        for (std::size_t e = 0; e < i; ++e) {
            if (tracks[e].SameTarget(track)) {
                ctx.Error("track " + std::to_string(e) + " animates the same " +
                          EnumName(track.property) + " of part " + Quoted(track.path));
                ok = false;
                break;
            }
        }
        auto found = std::find(_parts.begin(), _parts.end(), track.path);
        // When the path is new, this distance equals the current size, the very index the
        // push_back below fills. Paths "A", "B", "A" get parts 0, 1, 0.
        track.part = static_cast<std::size_t>(found - _parts.begin());
        if (found == _parts.end())
            _parts.push_back(track.path);
    }
    // Events are checked before they are sorted, so the index in an error is the event's place in
    // the list as it was given.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ClipEvent& event = events[i];
        ScopedPath inEvents(ctx, "events");
        ScopedPath at(ctx, i);
        if (durationOk && (event.time < 0.0f || event.time > duration)) {
            ScopedPath p(ctx, "time");
            ctx.Error("event at " + Seconds(event.time) + " lies outside the clip (0 to " +
                      Seconds(duration) + ")");
            ok = false;
        }
        ScopedPath p(ctx, "operation");
        if (event.operation.empty()) {
            ctx.Error("the event names no operation");
            ok = false;
        } else if (!OperationExists(event.operation)) {
            ctx.Error("no registered type has an operation " + Quoted(event.operation));
            ok = false;
        }
    }
    // Players walk events by index in time order; equal times keep the file's order.
    std::stable_sort(events.begin(), events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    // Set last, after the sort, so a ready clip has passed the checks and has its events in time
    // order.
    _ready = ok;
}

bool AnimationClip::Prepare(std::vector<ContentError>& errors) {
    // The caller's list may already hold errors from elsewhere, so success is judged by whether
    // this pass added new ones.
    const std::size_t before = errors.size();
    ReadContext ctx("clip \"" + Name() + "\"", errors, nullptr);
    OnLoaded(ctx);
    return errors.size() == before && _ready;
}

}  // namespace Platform
