#include "world/flora_shaders.h"

#include <string>

namespace FloraShaders {

namespace {

// Every plant is lit like the ground under it and has no highlight; only
// its roughness and (for the desert's glowing plants) its glow differ.
std::string fragment(const char* roughness, bool glows) {
    return std::string(R"(
void fragment() {
    vec4 c = texture(tex, UV);
    ALBEDO = c.rgb;
    ALPHA = c.a;
)") + (glows ? "    EMISSION = c.rgb * glow;\n" : "") +
           "    NORMAL = normalize(WORLD_POSITION);\n    ROUGHNESS = " + roughness + ";\n    SPECULAR = 0.0;\n}\n";
}

// A tall stem swaying from its foot: the sway grows with the square of the
// height up it, scaled by the plant's height.
constexpr const char* STEM_VERTEX = R"(
void vertex() {
    vec3 w = INSTANCE_ORIGIN;
    float f = clamp((VERTEX.y + 0.1) / height, 0.0, 1.0);
    f = f * f;
    float u = TIME * speed;
    VERTEX.x += sin(u + w.x * 0.41 + w.z * 0.37) * amp * f * height;
    VERTEX.z += cos(0.8 * u + w.z * 0.43) * amp * 0.5 * f * height;
}
)";

}  // namespace

std::string_view grass() {
    static const std::string code = std::string(R"(
uniform sampler2D tex;

void vertex() {
    vec3 w = INSTANCE_ORIGIN;
    float f = clamp((VERTEX.y + 0.15) / 0.9, 0.0, 1.0);
    VERTEX.x += sin(2.1 * TIME + w.x * 0.41 + w.z * 0.37) * 0.09 * f;
    VERTEX.z += cos(1.68 * TIME + w.z * 0.43) * 0.05 * f;
}
)") + fragment("1.0", false);
    return code;
}

std::string_view stem() {
    static const std::string code = std::string(R"(
uniform sampler2D tex;
uniform float height = 2.6;
uniform float amp = 0.12;
uniform float speed = 1.6;
)") + STEM_VERTEX + fragment("1.0", false);
    return code;
}

std::string_view lily() {
    static const std::string code = std::string(R"(
uniform sampler2D tex;

void vertex() {
    vec3 w = INSTANCE_ORIGIN;
    float scale = max(length(MODEL_MATRIX[1].xyz), 0.01);
    // The leaf turns slowly about its up.
    float a = sin(0.35 * TIME + w.x * 0.7 + w.z * 0.3) * 0.12;
    float ca = cos(a), sa = sin(a);
    VERTEX.xz = vec2(ca * VERTEX.x - sa * VERTEX.z, sa * VERTEX.x + ca * VERTEX.z);
    // It bobs with the water's own wave, 0.05 m whatever its scale.
    vec3 p = (MODEL_MATRIX * vec4(VERTEX, 1.0)).xyz;
    float h = sin(1.1 * TIME + p.x * 0.55 + p.z * 0.41) * 0.6 + sin(0.8 * TIME - p.x * 0.27 + p.y * 0.47) * 0.4;
    VERTEX.y += h * 0.05 / scale;
}
)") + fragment("0.6", false);
    return code;
}

std::string_view desert() {
    static const std::string code = std::string(R"(
uniform sampler2D tex;
uniform float height = 1.0;
uniform float amp = 0.0;
uniform float speed = 1.4;
uniform float glow = 0.0;
)") + STEM_VERTEX + fragment("1.0", true);
    return code;
}

}  // namespace FloraShaders
