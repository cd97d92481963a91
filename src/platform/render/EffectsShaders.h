#pragma once
// The effects' GLSL (the #version line is put in front at load).

namespace Platform::EffectsShaders {

// Coloured, textured triangles: lines, particles, cones, sprites, arrows.
inline constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// The vignette: the screen's edges blended towards a colour.
inline constexpr const char* kVignetteVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kVignetteFragment = R"(
in vec2 vUv;
uniform vec4 uColor;
uniform float uIntensity;
uniform float uSmoothness;
uniform float uAspect;  // width / height
out vec4 fragColor;
void main() {
    // Full intensity darkens the top and bottom edges and leaves the middle readable.
    vec2 d = abs(vUv - 0.5) * uIntensity * 1.8;
    d.x *= uAspect;
    float keep = pow(clamp(1.0 - dot(d, d), 0.0, 1.0), max(uSmoothness * 5.0, 0.01));
    fragColor = vec4(uColor.rgb, (1.0 - keep) * uColor.a);
}
)";

}  // namespace Platform::EffectsShaders
