#pragma once
// Content reader for small records (a part of a model, a named weight): a JSON object
// whose keys are the record's members. A record lists its members once,
//
//     static constexpr auto Members() {
//         return std::make_tuple(Member("name", &ModelPart::name), ...);
//     }
//
// and may add `static bool Check(const R&, ReadContext&)` for rules across its values
// (it records its own errors and says whether the record passed).
// Unknown keys are errors, as they are for components; missing keys keep the default.

#include <string>
#include <tuple>

#include "platform/data/FieldCodec.h"
#include "platform/data/ReadContext.h"

namespace Platform {

template <typename R, typename M>
struct RecordMember {
    const char* name;
    M R::*member;
};

template <typename R, typename M>
constexpr RecordMember<R, M> Member(const char* name, M R::*member) {
    return {name, member};
}

template <typename R>
struct RecordCodec {
    static bool Read(const Json& j, R& out, ReadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected an object, got " + JsonTypeName(j));
            return false;
        }
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            std::apply([&](auto... m) { ((known = known || it.key() == m.name), ...); },
                       R::Members());
            if (!known) {
                ScopedPath p(ctx, it.key());
                ctx.Error("unknown key \"" + it.key() + "\"");
                ok = false;
            }
        }
        std::apply(
            [&](auto... m) {
                (
                    [&] {
                        auto found = j.find(m.name);
                        if (found == j.end())
                            return;
                        ScopedPath p(ctx, m.name);
                        using V = std::remove_reference_t<decltype(out.*(m.member))>;
                        ok = FieldCodec<V>::Read(*found, out.*(m.member), ctx) && ok;
                    }(),
                    ...);
            },
            R::Members());
        if constexpr (requires(const R& r, ReadContext& c) { R::Check(r, c); }) {
            if (ok)
                ok = R::Check(out, ctx);
        }
        return ok;
    }
    static Json Write(const R& r) {
        Json o = Json::object();
        std::apply(
            [&](auto... m) {
                ((o[m.name] = FieldCodec<std::remove_cvref_t<decltype(r.*(m.member))>>::Write(
                      r.*(m.member))),
                 ...);
            },
            R::Members());
        return o;
    }
    static void Clone(R& dst, const R& src, const CloneMap& map) {
        std::apply(
            [&](auto... m) {
                (FieldCodec<std::remove_cvref_t<decltype(src.*(m.member))>>::Clone(
                     dst.*(m.member), src.*(m.member), map),
                 ...);
            },
            R::Members());
    }
};

}  // namespace Platform
