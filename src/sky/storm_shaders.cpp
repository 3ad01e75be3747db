/*
 * Fragment sources that WeatherFx wraps in additive materials; colour factors above 1.0 make the
 * centre of a bolt or flame over-bright.
 */
#include "sky/storm_shaders.h"

std::string_view StormShaders::bolt() {
    return R"(
void fragment() {
    ALBEDO = vec3(2.4, 2.6, 3.4) * COLOR.a;
    ALPHA = COLOR.a;
}
)";
}

std::string_view StormShaders::fire() {
    return R"(
void fragment() {
    vec2 d = UV - vec2(0.5, 0.34375);
    d.x *= 2.0;
    d.y *= 1.6;
    float a = clamp(1.0 - length(d), 0.0, 1.0);
    ALBEDO = COLOR.rgb * a * a * COLOR.a * 2.4;
    ALPHA = a * a * COLOR.a;
}
)";
}
