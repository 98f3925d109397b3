/*
 * Holds the GLSL text of four shader programs and builds a GlProgram from each vertex and fragment
 * pair in the constructor. The lit and water texts have no version line of their own:
 * kLightingHeader goes in front of both their stages, which gives them the same sun, fog and
 * helper functions. The unlit and sky texts are complete as they stand. After construction nothing
 * changes, and program() only picks one of the four objects by name.
 */
#include "platform/window/GlShaderLibrary.h"

#include "platform/window/GlProgram.h"

namespace bs {
namespace {

// Shared by the lit and water programs: the sun (per vertex when no per-pixel light is allowed) and fog.
constexpr const char* kLightingHeader = R"(#version 330 core
uniform vec3 uLightDirection;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uFog;
uniform float uPixelLights;
vec3 safeNormalize(vec3 v) { return length(v) > 1e-6 ? normalize(v) : vec3(0.0, 1.0, 0.0); }
float diffuseOf(vec3 n) {
    // Wrapped light: faces turned away keep some light, as thin sails and a bright sky would give.
    return clamp(dot(n, uLightDirection) * 0.6 + 0.4, 0.0, 1.0);
}
float specularOf(vec3 n, vec3 world, float power) {
    vec3 toEye = normalize(uCameraPosition - world);
    return pow(max(dot(n, normalize(uLightDirection + toEye)), 0.0), power);
}
vec3 fogged(vec3 color, vec3 world) {
    float f = clamp((distance(world, uCameraPosition) - uFogStart) / max(uFogEnd - uFogStart, 1e-3), 0.0, 1.0);
    return mix(color, uFogColor, f * f * uFog);
}
)";

// The attribute locations 0, 1 and 2 are the contract with the mesh's vertex layout. vNormal is
// passed on without normalising, because the fragment stage reads its raw length to round off
// billboards. The vertex light is worked out on every run, and the fragment stage decides whether
// to use it.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vVertexLight;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor * uColor;
    vVertexLight = diffuseOf(safeNormalize(vNormal));
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vVertexLight;
uniform float uSpecular;
uniform float uLit;
uniform float uRound;
out vec4 fragColor;
void main() {
    vec3 n = safeNormalize(vNormal);
    float diffuse = uPixelLights > 0.5 ? diffuseOf(n) : vVertexLight;
    vec3 color = mix(vColor.rgb, vColor.rgb * (0.45 + 0.65 * diffuse), uLit);
    if (uPixelLights > 0.5) color += uSpecular * specularOf(n, vWorld, 48.0) * vec3(1.0, 0.97, 0.9);
    // Billboards carry their corner in the normal's xy: round them off into soft discs.
    float edge = mix(1.0, 1.0 - smoothstep(0.55, 1.0, length(vNormal.xy)), uRound);
    fragColor = vec4(fogged(color, vWorld), vColor.a * edge);
}
)";

// The waves of WaterGridBuilder::heightAt, moved here so the sea is never rebuilt on the CPU.
constexpr const char* kWaterVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform float uTime;
uniform float uAmplitude;
uniform float uWaveScale;
out vec3 vWorld;
out vec3 vNormal;
out float vCrest;
out vec4 vClip;
const vec4 kWaves[3] = vec4[3](vec4(0.8, 0.6, 0.11, 1.1), vec4(-0.5, 0.86, 0.19, 1.6), vec4(0.2, -0.98, 0.37, 2.3));
const float kShare[3] = float[3](0.5, 0.3, 0.2);
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    float h = 0.0, gx = 0.0, gz = 0.0;
    for (int i = 0; i < 3; ++i) {
        float k = kWaves[i].z * uWaveScale;
        float phase = k * (kWaves[i].x * world.x + kWaves[i].y * world.z) + kWaves[i].w * uTime;
        h += kShare[i] * sin(phase);
        float c = kShare[i] * k * cos(phase);
        gx += c * kWaves[i].x;
        gz += c * kWaves[i].y;
    }
    world.y += h * uAmplitude;
    vWorld = world.xyz;
    vNormal = normalize(vec3(-gx * uAmplitude, 1.0, -gz * uAmplitude));
    vCrest = clamp(h * 0.5 + 0.5, 0.0, 1.0);
    vClip = uViewProjection * world;
    gl_Position = vClip;
}
)";

// The reflection is read at the pixel's own place on screen: vClip.xy / vClip.w runs from -1 to 1,
// and halving it and adding 0.5 gives 0 to 1. The wave normal then shifts that point, and the
// clamp keeps it inside the texture. Looking straight down gives a fresnel of 0.28, a grazing view
// 1.0. Without a reflection texture the horizon colour takes its place.
constexpr const char* kWaterFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in float vCrest;
in vec4 vClip;
uniform vec4 uColor;
uniform vec4 uDeep;
uniform vec4 uCrestColor;
uniform vec4 uHorizonColor;
uniform sampler2D uReflectionTex;
uniform float uHasReflection;
uniform float uReflDistort;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 base = mix(uDeep.rgb, uCrestColor.rgb, vCrest * vCrest) * uColor.rgb;
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float facing = clamp(dot(toEye, n), 0.0, 1.0);
    // A stylised Fresnel term: some reflection even looking down, most of it at grazing angles.
    float fresnel = 0.28 + 0.72 * pow(1.0 - facing, 3.0);
    vec3 mirrored = uHorizonColor.rgb;
    if (uHasReflection > 0.5) {
        vec2 uv = vClip.xy / vClip.w * 0.5 + 0.5 + n.xz * uReflDistort;
        mirrored = texture(uReflectionTex, clamp(uv, vec2(0.001), vec2(0.999))).rgb;
    }
    vec3 color = mix(base, mirrored, fresnel);
    color *= 0.8 + 0.25 * diffuseOf(n);
    if (uPixelLights > 0.5) color += 0.35 * specularOf(n, vWorld, 48.0) * vec3(1.0, 0.97, 0.9);
    fragColor = vec4(fogged(color, vWorld), 1.0);
}
)";

// Colour stays at location 2, as in the lit program, so the same mesh layout serves both; normals
// are simply not read.
constexpr const char* kUnlitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform vec4 uColor;
out vec4 vColor;
void main() {
    vColor = aColor * uColor;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// Neither sun nor fog is applied, so the result is the vertex colour times uColor.
constexpr const char* kUnlitFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// One triangle over the whole view; each pixel's ray picks a colour between ground, horizon and zenith.
constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Camera space looks along -z, so scaling the pixel's position by the inverse projection factors
// gives a point on the plane one unit ahead, and the camera's rotation turns it into a world
// direction. An orthographic view uses one ray for all pixels and so gets a single sky colour.
// Powers below 1 make the colour leave the horizon quickly: at dir.y = 0.1 the zenith share is
// already about 0.25.
constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat3 uCameraToWorld;
uniform float uProjectionScaleX;
uniform float uProjectionScaleY;
uniform float uOrthographic;
uniform vec4 uSkyTint;
uniform vec4 uHorizonColor;
uniform vec4 uGroundColor;
out vec4 fragColor;
void main() {
    vec3 ray = uOrthographic > 0.5 ? vec3(0.0, 0.0, -1.0) : vec3(vNdc * vec2(uProjectionScaleX, uProjectionScaleY), -1.0);
    vec3 dir = normalize(uCameraToWorld * ray);
    float up = dir.y;
    vec3 c = up >= 0.0 ? mix(uHorizonColor.rgb, uSkyTint.rgb, pow(clamp(up, 0.0, 1.0), 0.6))
                       : mix(uHorizonColor.rgb, uGroundColor.rgb, pow(clamp(-up, 0.0, 1.0), 0.4));
    fragColor = vec4(c, 1.0);
}
)";

// Two C strings cannot be added with +, so the first becomes a std::string.
std::string joined(const char* a, const char* b) { return std::string(a) + b; }

}  // namespace

GlShaderLibrary::GlShaderLibrary() {
    // The joined strings live only until the end of the statement, so GlProgram can read these
    // pointers while it is constructed but must not keep them.
    lit_ = std::make_unique<GlProgram>(joined(kLightingHeader, kLitVertex).c_str(), joined(kLightingHeader, kLitFragment).c_str());
    water_ = std::make_unique<GlProgram>(joined(kLightingHeader, kWaterVertex).c_str(),
                                         joined(kLightingHeader, kWaterFragment).c_str());
    // These texts start with their own version line, which GLSL wants ahead of any other code, so
    // the lighting header cannot go in front of them.
    unlit_ = std::make_unique<GlProgram>(kUnlitVertex, kUnlitFragment);
    skybox_ = std::make_unique<GlProgram>(kSkyVertex, kSkyFragment);
}

// Defined here because the header only declares GlProgram, and unique_ptr needs the full type to
// delete it.
GlShaderLibrary::~GlShaderLibrary() = default;

// The match is exact, case included. Each name yields the same object on every call, which lets
// callers group and compare programs by address; the reference lasts as long as the library.
const GlProgram& GlShaderLibrary::program(std::string_view shaderName) const {
    if (shaderName == "Water") return *water_;
    if (shaderName == "Unlit") return *unlit_;
    if (shaderName == "Skybox") return *skybox_;
    return *lit_;
}

}  // namespace bs
