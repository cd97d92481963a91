/*
 * Draws instanced meshes with directional light, shadow and fog, a gradient behind them, and
 * outlines. The shadow pair renders depth from the light's view and the mesh pair looks its points
 * up in that map, so both need the same uLightViewProjection. Mesh, shadow and outline stages read
 * the model matrix from locations 4 to 7, so one instance layout can feed all three. GLSL ES gives
 * fragment shaders no default float precision and none is declared here, so the text put in front
 * must supply it.
 */
#pragma once
// The world's GLSL, written once for OpenGL 3.3 core and OpenGL ES 3.0 (the #version
// line is put in front at load).

namespace Platform::WorldShaders {

// Dividing the normal by the squared column lengths is right only while the model's columns are
// perpendicular; shear would tilt it. With scale (2, 1, 1), a normal along (1, 1, 0) becomes (0.5,
// 1, 0) before normalising. The shadow nudge uses the unit normal, so 0.04 is in world units
// whatever the scale.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aInstanceColor;
layout(location = 9) in vec4 aTextureTransform;

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLight;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Rotation and scale: the inverse transpose is the matrix over the squared scales.
    mat3 m = mat3(model);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = normalize(m * (aNormal / max(scale2, vec3(1e-12))));
    vWorld = world.xyz;
    vUv = aUv * aTextureTransform.zw + aTextureTransform.xy;
    vColor = aColor * aInstanceColor;
    // A nudge along the normal keeps lit faces out of their own shadow.
    vLight = uLightViewProjection * vec4(world.xyz + vNormal * 0.04, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Points outside the shadow map count as lit. Inside, nine depth comparisons are averaged, and the
// 0.0015 taken off the depth keeps a surface from shading itself through rounding. uLightDirection
// is not normalised here, so it must arrive with unit length. Fog is squared: between 50 and 150,
// a distance of 100 gives 0.5, then 0.25 of the fog colour.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLight;

uniform sampler2D uTexture;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end distance
uniform vec3 uCameraPosition;
uniform vec2 uShadowTexel;
uniform float uShadowOn;

out vec4 fragColor;

float Shadow() {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (uShadowOn < 0.5 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel,
                                            p.z - 0.0015));
    return lit / 9.0;
}

void main() {
    vec4 albedo = texture(uTexture, vUv) * vColor;
    vec3 n = normalize(vNormal);
    float facing = dot(n, uLightDirection);
    float direct = max(facing, 0.0) * (facing > 0.0 ? Shadow() : 0.0);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    vec3 color = albedo.rgb * (ambient + uLightColor * direct);
    float distance = length(vWorld - uCameraPosition);
    float fog = clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog * fog), albedo.a);
}
)";

// Leaves out the mesh stage's nudge along the normal, so casters keep their true depth and only
// the receiving point moves.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;

uniform mat4 uLightViewProjection;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";

// The mesh shader's lookup needs only depth, which the pipeline writes by itself; the colour is a
// constant.
inline constexpr const char* kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The background: a soft vertical gradient around the camera's background colour.
inline constexpr const char* kBackgroundVertex = R"(
out float vHeight;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vHeight = corner.y;
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Vertices 0 to 2 form one triangle, (-1, -1), (3, -1), (-1, 3), that covers the screen. vHeight
// reaches 2 at the top corner but runs from 0 to 1 over the visible part.
inline constexpr const char* kBackgroundFragment = R"(
in float vHeight;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0)), 1.0); }
)";

}  // namespace Platform::WorldShaders

namespace Platform::WorldShaders {

// Outlines: the mesh again, pushed out along its screen-space normals by `uWidth`
// pixels, where the stencil does not hold the mesh itself.
inline constexpr const char* kOutlineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aInstanceColor;
layout(location = 9) in vec4 aTextureTransform;  // x: the outline's width in pixels

uniform mat4 uViewProjection;
uniform vec2 uViewport;
uniform float uGrow;  // 0: the object itself, 1: its outline

out vec4 vColor;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 clip = uViewProjection * model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 normal = normalize(m * (aNormal / max(scale2, vec3(1e-12))));
    vec2 direction = (uViewProjection * vec4(normal, 0.0)).xy;
    float length2 = dot(direction, direction);
    if (length2 > 1e-10)
        clip.xy += direction * inversesqrt(length2) * aTextureTransform.x * uGrow * 2.0 /
                   uViewport * clip.w;
    vColor = aInstanceColor;
    gl_Position = clip;
}
)";

// The colour is flat, without light or fog. For a normal pointing up the screen, 3 pixels on a
// viewport 1200 high shift the vertex by 3 * 2 / 1200 = 0.005 in normalised space; the vertex
// stage multiplies by clip.w to cancel the perspective divide, so distance does not change the
// width.
inline constexpr const char* kOutlineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace Platform::WorldShaders
