/*
 * Supplies the cloud material's shader source, which multiplies tint by vertex shade, emits flash
 * and scattered light, and lowers alpha smoothly from 1 to 0 between the fade distances.
 */
#include "sky/cloud_shader.h"

// The view points at a string literal and stays valid for the whole run.
std::string_view CloudShader::code() {
    return R"(
uniform vec3 tint = vec3(1.0, 1.0, 1.0);
uniform float flash = 0.0;
// Light the cloud's body scatters out of its underside and flanks.
uniform vec3 scatter = vec3(0.0);
uniform float fade_start = 900.0;
uniform float fade_end = 1400.0;

void fragment() {
    // Far clouds thin into the sky smoothly; a dither there shows as a
    // screen-door grid on every distant cloud.
    float f = clamp((VIEW_DISTANCE - fade_start) / (fade_end - fade_start), 0.0, 1.0);
    ALPHA = 1.0 - f * f * (3.0 - 2.0 * f);
    ALBEDO = tint * COLOR.rgb;
    EMISSION = (srgb_to_linear(vec3(0.55, 0.60, 0.78)) * flash + tint * scatter) * COLOR.rgb;
    ROUGHNESS = 1.0;
    SPECULAR = 0.0;
}
)";
}
