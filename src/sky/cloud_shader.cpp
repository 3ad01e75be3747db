#include "sky/cloud_shader.h"

std::string_view CloudShader::code() {
    return R"(
uniform vec3 tint = vec3(1.0, 1.0, 1.0);
uniform float flash = 0.0;
uniform float fade_start = 900.0;
uniform float fade_end = 1400.0;

float bayer4(vec2 p) {
    ivec2 q = ivec2(mod(floor(p), 4.0));
    int m[16] = int[](0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5);
    return (float(m[q.y * 4 + q.x]) + 0.5) / 16.0;
}

void fragment() {
    float f = clamp((VIEW_DISTANCE - fade_start) / (fade_end - fade_start), 0.0, 1.0);
    if (f > 0.0 && f >= bayer4(FRAGCOORD.xy)) discard;
    ALBEDO = tint * COLOR.rgb;
    EMISSION = srgb_to_linear(vec3(0.55, 0.60, 0.78)) * flash * COLOR.rgb;
    ROUGHNESS = 1.0;
    SPECULAR = 0.0;
}
)";
}
