/*
 * Keys live in parallel arrays: a time, a block of floats (value, in slope, out slope) and a byte
 * telling which slopes were given. Append checks and stores a key, then recomputes the slopes that
 * were not given; Evaluate finds the segment around a time and mixes its two keys. ReadKeys builds
 * a curve from JSON through Append, and WriteKeys turns one back into JSON. The search and the
 * divisions by a segment's length rely on strictly ascending times, which Append enforces.
 */
#include "platform/animation/Keyframes.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <string>

namespace Platform {

namespace {

// Bits of a `_given` entry. A slope whose bit is set keeps the caller's numbers; one whose bit is
// clear is overwritten by FillSmoothSlopes.
constexpr unsigned char kInGiven = 1;
constexpr unsigned char kOutGiven = 2;

std::string Number(float v) {
    return fmt::format("{}", v);
}

// A number, or an array of `n` numbers for n > 1.
bool ReadComponents(const Json& j, int n, float* out, ReadContext& ctx, const char* what) {
    // A single component is a bare number in JSON, so [3] is refused here; WriteComponents keeps
    // to the same form.
    if (n == 1) {
        if (!j.is_number()) {
            ctx.Error(std::string("expected a number for the ") + what + ", got " +
                      JsonTypeName(j));
            return false;
        }
        return FieldCodec<float>::Read(j, out[0], ctx);
    }
    if (!j.is_array() || j.size() != static_cast<std::size_t>(n)) {
        ctx.Error(std::string("expected an array of ") + std::to_string(n) + " numbers for the " +
                  what + ", got " +
                  (j.is_array() ? "an array of " + std::to_string(j.size()) : JsonTypeName(j)));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        ScopedPath p(ctx, static_cast<std::size_t>(i));
        if (!FieldCodec<float>::Read(j[static_cast<std::size_t>(i)], out[i], ctx))
            return false;
    }
    return true;
}

Json WriteComponents(const float* v, int n) {
    if (n == 1)
        return v[0];
    Json a = Json::array();
    for (int i = 0; i < n; ++i)
        a.push_back(v[i]);
    return a;
}

}  // namespace

// The upper bound matters to ReadKeys, whose stack buffers hold kMaxComponents floats.
Keyframes::Keyframes(int components, Interpolation interpolation)
    : _components(std::clamp(components, 1, kMaxComponents)), _interpolation(interpolation) {}

bool Keyframes::Append(float time, const float* value, const float* inSlope,
                       const float* outSlope) {
    // Equal times are refused too, since they would give a segment of length zero. All checks come
    // before the first push, so a refused key leaves the curve as it was.
    if (!std::isfinite(time) || (!_times.empty() && !(time > _times.back())))
        return false;
    for (int c = 0; c < _components; ++c) {
        if (!std::isfinite(value[c]) || (inSlope && !std::isfinite(inSlope[c])) ||
            (outSlope && !std::isfinite(outSlope[c])))
            return false;
    }
    _times.push_back(time);
    const std::size_t base = _data.size();
    _data.resize(base + Stride(), 0.0f);
    std::copy(value, value + _components, &_data[base]);
    unsigned char given = 0;
    if (inSlope) {
        std::copy(inSlope, inSlope + _components, &_data[base + _components]);
        given |= kInGiven;
    }
    if (outSlope) {
        std::copy(outSlope, outSlope + _components, &_data[base + 2 * _components]);
        given |= kOutGiven;
    }
    _given.push_back(given);
    // The key before the new one was the last: its smooth slope changes with a neighbour.
    FillSmoothSlopes(_times.size() >= 2 ? _times.size() - 2 : 0);
    return true;
}

// Recomputes the slopes not given, from key `from` to the last. The first and last keys lack a
// neighbour on one side and get 0. An inner key gets the slope between its neighbours: for values
// 0, 1, 4 at times 0, 1, 3 the middle one is (4 - 0) / (3 - 0), about 1.33.
void Keyframes::FillSmoothSlopes(std::size_t from) {
    const std::size_t n = _times.size();
    for (std::size_t k = from; k < n; ++k) {
        for (int c = 0; c < _components; ++c) {
            float slope = 0.0f;
            if (k > 0 && k + 1 < n) {
                const float prev = Value(k - 1)[c];
                const float here = Value(k)[c];
                const float next = Value(k + 1)[c];
                // A key equal to a neighbour also counts as a peak, so flat stretches stay flat.
                // Values 0, 2, 1 give the middle key slope 0, and the curve levels out there.
                const bool peak = (here >= prev && here >= next) || (here <= prev && here <= next);
                if (!peak)
                    slope = (next - prev) / (_times[k + 1] - _times[k - 1]);
            }
            float* key = &_data[k * Stride()];
            if (!(_given[k] & kInGiven))
                key[_components + c] = slope;
            if (!(_given[k] & kOutGiven))
                key[2 * _components + c] = slope;
        }
    }
}

// Times outside the keys hold the first or last value, and a curve without keys gives zeros.
void Keyframes::Evaluate(float time, float* out) const {
    const std::size_t n = _times.size();
    if (n == 0) {
        std::fill(out, out + _components, 0.0f);
        return;
    }
    if (!(time > _times.front())) {  // also NaN
        std::copy(Value(0), Value(0) + _components, out);
        return;
    }
    // Taking the last key's own time here guarantees that key k + 1 exists below; a curve of one
    // key never gets past this point.
    if (time >= _times.back()) {
        std::copy(Value(n - 1), Value(n - 1) + _components, out);
        return;
    }
    // The segment [k, k + 1] with times[k] <= time < times[k + 1].
    const std::size_t k =
        static_cast<std::size_t>(std::upper_bound(_times.begin(), _times.end(), time) -
                                 _times.begin()) -
        1;
    // With times 0, 1, 3 and time 1, upper_bound stops at index 2, so k is 1: a time exactly on a
    // key starts that key's segment.
    const float* a = Value(k);
    const float* b = Value(k + 1);
    switch (_interpolation) {
        case Interpolation::Constant:
            std::copy(a, a + _components, out);
            return;
        case Interpolation::Linear: {
            const float s = (time - _times[k]) / (_times[k + 1] - _times[k]);
            for (int c = 0; c < _components; ++c)
                out[c] = a[c] + (b[c] - a[c]) * s;
            return;
        }
        case Interpolation::Cubic: {
            // Cubic Hermite. Slopes are per second while s runs from 0 to 1, hence the factor
            // `span`. From 0 to 1 over 2 s, with out slope 1 and in slope 0, s = 0.5 gives 0.5 * 1
            // + 0.125 * 2 * 1 = 0.75.
            const float span = _times[k + 1] - _times[k];
            const float s = (time - _times[k]) / span;
            const float s2 = s * s;
            const float s3 = s2 * s;
            const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
            const float h10 = s3 - 2.0f * s2 + s;
            const float h01 = 3.0f * s2 - 2.0f * s3;
            const float h11 = s3 - s2;
            const float* aOut = a + 2 * _components;
            const float* bIn = b + _components;
            for (int c = 0; c < _components; ++c)
                out[c] = h00 * a[c] + h10 * span * aOut[c] + h01 * b[c] + h11 * span * bIn[c];
            return;
        }
    }
}

// Keys collect in a local curve that replaces `out` only if every one was accepted, so a failed
// read leaves `out` untouched. A bad key is reported and skipped, and reading goes on to report
// later ones too.
bool Keyframes::ReadKeys(const Json& j, Keyframes& out, ReadContext& ctx) {
    Keyframes keys(out._components, out._interpolation);
    if (!j.is_array()) {
        ctx.Error("expected an array of keys, got " + JsonTypeName(j));
        return false;
    }
    const int n = keys._components;
    bool ok = true;
    for (std::size_t k = 0; k < j.size(); ++k) {
        ScopedPath at(ctx, k);
        const Json& key = j[k];
        if (!key.is_array() || key.size() < 2 || key.size() > 4) {
            ctx.Error(
                "expected a key [time, value], [time, value, slope] or [time, value, "
                "inSlope, outSlope], got " +
                (key.is_array() ? "an array of " + std::to_string(key.size()) : JsonTypeName(key)));
            ok = false;
            continue;
        }
        float time = 0.0f;
        float value[kMaxComponents] = {};
        float in[kMaxComponents] = {};
        float outSlope[kMaxComponents] = {};
        bool keyOk = true;
        {
            ScopedPath p(ctx, std::size_t{0});
            if (!key[0].is_number()) {
                ctx.Error("expected the key's time in seconds, got " + JsonTypeName(key[0]));
                keyOk = false;
            } else {
                keyOk = FieldCodec<float>::Read(key[0], time, ctx);
            }
        }
        {
            ScopedPath p(ctx, std::size_t{1});
            // The read stands before `&& keyOk` so that it runs, and reports its own errors, even
            // when the time was bad.
            keyOk = ReadComponents(key[1], n, value, ctx, "value") && keyOk;
        }
        if (key.size() >= 3) {
            ScopedPath p(ctx, std::size_t{2});
            keyOk =
                ReadComponents(key[2], n, in, ctx, key.size() == 3 ? "slope" : "in slope") && keyOk;
        }
        if (key.size() == 4) {
            ScopedPath p(ctx, std::size_t{3});
            keyOk = ReadComponents(key[3], n, outSlope, ctx, "out slope") && keyOk;
        } else if (key.size() == 3) {
            // One slope serves both sides, so the curve passes through the key without a kink.
            std::copy(in, in + n, outSlope);
        }
        if (!keyOk) {
            ok = false;
            continue;
        }
        // Append would refuse this key silently; checking first lets the error give both times.
        // The comparison is with the last accepted key, as skipped ones were not stored.
        if (!keys._times.empty() && !(time > keys._times.back())) {
            ctx.Error("key at " + Number(time) + " s is not after the key before it (at " +
                      Number(keys._times.back()) +
                      " s): keys must be in strictly ascending time order");
            ok = false;
            continue;
        }
        // Null slopes leave the key's bits clear, so a [time, value] key gets smooth slopes.
        const bool slopes = key.size() >= 3;
        keys.Append(time, value, slopes ? in : nullptr, slopes ? outSlope : nullptr);
    }
    if (ok)
        out = std::move(keys);
    return ok;
}

// Writes the four-element form for every key, computed slopes included. A lone key read as [1, 2]
// comes out as [1, 2, 0, 0], and reading that back marks both slopes as given.
Json Keyframes::WriteKeys() const {
    Json a = Json::array();
    for (std::size_t k = 0; k < Count(); ++k) {
        a.push_back(Json::array({_times[k], WriteComponents(Value(k), _components),
                                 WriteComponents(InSlope(k), _components),
                                 WriteComponents(OutSlope(k), _components)}));
    }
    return a;
}

}  // namespace Platform
