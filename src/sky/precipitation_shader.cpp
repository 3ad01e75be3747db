/*
 * Holds the fragment shader as text. A drop's offset from the mask origin is measured along east
 * and north and divided by the square's size, so at 40 m a drop 10 m east has u = 0.25; its height
 * over the base radius is then compared with the column's top.
 */
#include "sky/precipitation_shader.h"

std::string_view PrecipitationShader::code() {
    return R"(
uniform sampler2D rain_mask;
uniform vec3 mask_origin = vec3(0.0);
uniform vec3 mask_east = vec3(1.0, 0.0, 0.0);
uniform vec3 mask_north = vec3(0.0, 0.0, 1.0);
uniform float mask_world_size = 40.0;
uniform float mask_base_radius = 0.0;
uniform float mask_ready = 0.0;
uniform vec4 rain_color = vec4(0.72, 0.80, 0.94, 0.75);

void fragment() {
    if (mask_ready > 0.5) {
        vec3 rel = WORLD_POSITION - mask_origin;
        vec2 uv = vec2(dot(rel, mask_east), dot(rel, mask_north)) / mask_world_size;
        if (uv.x >= 0.0 && uv.x <= 1.0 && uv.y >= 0.0 && uv.y <= 1.0) {
            float top = texture(rain_mask, uv).r;
            if (length(WORLD_POSITION) - mask_base_radius < top) discard;
        }
    }
    ALBEDO = rain_color.rgb;
    ALPHA = rain_color.a;
}
)";
}
