#pragma once
// The post-processing volume: screen effects blended in by `weight`. Its profile holds at
// most a vignette (darkened screen edges); level content may leave it out, so code reaches
// it through TryGetVignette.
//
//     {"type": "PostProcessVolume", "vignette": {"intensity": 0.1, "smoothness": 0.4}}

#include <tuple>

#include <glm/glm.hpp>

#include "platform/data/Bounded.h"
#include "platform/mesh/RecordCodec.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {

struct Vignette {
    InRange<0, 1> intensity{0.0f};
    InRange<0, 1> smoothness{0.2f};  // how soft the edge of the dark is
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};

    void SetIntensity(float v) { intensity = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

    static constexpr auto Members() {
        return std::make_tuple(Member("intensity", &Vignette::intensity),
                               Member("smoothness", &Vignette::smoothness),
                               Member("color", &Vignette::color));
    }
};
template <>
struct FieldCodec<Vignette> : RecordCodec<Vignette> {};

class PostProcessVolume : public Component {
public:
    static void Describe(TypeBuilder<PostProcessVolume>& t);

    InRange<0, 1> weight{1.0f};
    bool hasVignette = true;
    Vignette vignette;

    // Null when the profile has no vignette.
    Vignette* TryGetVignette() { return hasVignette ? &vignette : nullptr; }
};

}  // namespace Platform
