/*
 * Turns one feedback effect into JSON and back, copies it for a cloned object tree, and tells how
 * long it keeps its set playing. Reading goes from shape to meaning: unknown keys first, then each
 * value through its field's reader, and last the rules that tie a kind to a value it needs.
 * Problems go to the read context under the path of their key, and a false result means the effect
 * is refused, though some fields may already be overwritten.
 */
#include "platform/feedback/FeedbackEffect.h"

#include <string_view>

#include "platform/data/Bounded.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/NameInMessage.h"

namespace Platform {

// A Sound left at the default duration of 0.2 still counts as 0, while a Wait of 0.5 counts as
// 0.5.
float FeedbackEffect::Length() const {
    switch (kind) {
        case FeedbackEffectKind::Wait:
        case FeedbackEffectKind::ScalePunch:
        case FeedbackEffectKind::PositionShake:
        case FeedbackEffectKind::CameraShake:
            return duration;
        default:
            // Sounds and particles go on by themselves; the set does not wait for them.
            return 0.0f;
    }
}

namespace {

// Reads `key` of `j` into `out` with the reader of V when the key is there.
template <typename V>
bool ReadKey(const Json& j, std::string_view key, V& out, ReadContext& ctx) {
    // An absent key counts as success and leaves `out` as it was, so the struct's defaults stand
    // for whatever content omits.
    auto it = j.find(key);
    if (it == j.end())
        return true;
    ScopedPath p(ctx, key);
    return FieldCodec<V>::Read(*it, out, ctx);
}

// The same for a plain number that must keep the bounds of B.
template <typename B, typename V>
bool ReadCheckedKey(const Json& j, std::string_view key, V& out, ReadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end())
        return true;
    ScopedPath p(ctx, key);
    return ReadChecked<B>(*it, out, ctx);
}

// Must list each key that Read takes and Write emits: a key missing here is refused as unknown,
// even in Write's own output.
constexpr std::string_view kKeys[] = {"kind",       "delay",     "duration", "target",
                                      "clip",       "volume",    "strength", "vibrato",
                                      "elasticity", "amplitude", "active",   "trigger"};

}  // namespace

bool FieldCodec<FeedbackEffect>::Read(const Json& j, FeedbackEffect& out, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected an effect object, got " + JsonTypeName(j));
        return false;
    }
    // Failures are gathered rather than returned at once, so one load reports several mistakes.
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (std::string_view k : kKeys)
            known = known || k == it.key();
        if (!known) {
            ScopedPath p(ctx, it.key());
            ctx.Error("unknown key " + Quoted(it.key()) + " of a feedback effect");
            ok = false;
        }
    }
    if (!j.contains("kind")) {
        ctx.Error("a feedback effect needs a \"kind\"");
        return false;
    }
    // The read stands left of `&& ok` so that it runs even after an earlier failure; a negative
    // delay and a negative volume are both reported.
    ok = ReadKey(j, "kind", out.kind, ctx) && ok;
    ok = ReadCheckedKey<NotNegative<float>>(j, "delay", out.delay, ctx) && ok;
    ok = ReadCheckedKey<NotNegative<float>>(j, "duration", out.duration, ctx) && ok;
    ok = ReadKey(j, "target", out.target, ctx) && ok;
    ok = ReadKey(j, "clip", out.clip, ctx) && ok;
    ok = ReadCheckedKey<NotNegative<float>>(j, "volume", out.volume, ctx) && ok;
    ok = ReadKey(j, "strength", out.strength, ctx) && ok;
    ok = ReadCheckedKey<NotNegative<int>>(j, "vibrato", out.vibrato, ctx) && ok;
    ok = ReadCheckedKey<InRange<0, 1>>(j, "elasticity", out.elasticity, ctx) && ok;
    ok = ReadCheckedKey<NotNegative<float>>(j, "amplitude", out.amplitude, ctx) && ok;
    ok = ReadKey(j, "active", out.active, ctx) && ok;
    ok = ReadKey(j, "trigger", out.trigger, ctx) && ok;
    if (!ok)
        return false;

    // Checked only after all keys were read, since the kind decides whether an empty clip matters.
    if (out.kind == FeedbackEffectKind::Sound && out.clip.empty()) {
        ctx.Error("a Sound effect needs a \"clip\"");
        return false;
    }
    if (out.kind == FeedbackEffectKind::AnimatorTrigger && out.trigger.empty()) {
        ctx.Error("an AnimatorTrigger effect needs a \"trigger\"");
        return false;
    }
    return true;
}

Json FieldCodec<FeedbackEffect>::Write(const FeedbackEffect& e) {
    Json j = Json::object();
    j["kind"] = FieldCodec<FeedbackEffectKind>::Write(e.kind);
    j["delay"] = e.delay;
    j["duration"] = e.duration;
    j["target"] = FieldCodec<Ref<GameObject>>::Write(e.target);
    j["clip"] = e.clip;
    j["volume"] = e.volume;
    j["strength"] = FieldCodec<glm::vec3>::Write(e.strength);
    j["vibrato"] = e.vibrato;
    j["elasticity"] = e.elasticity;
    j["amplitude"] = e.amplitude;
    j["active"] = e.active;
    j["trigger"] = e.trigger;
    return j;
}

void FieldCodec<FeedbackEffect>::Clone(FeedbackEffect& dst, const FeedbackEffect& src,
                                       const CloneMap& map) {
    // The plain copy comes first; done after the remapping, it would put the source's target back.
    dst = src;
    // A target inside the copied tree points at its copy.
    FieldCodec<Ref<GameObject>>::Clone(dst.target, src.target, map);
}

}  // namespace Platform
