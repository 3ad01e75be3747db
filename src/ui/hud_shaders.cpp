/*
 * Supplies the source of three canvas shaders and a helper that spreads one over a whole control.
 * Each factory call wraps its text in a new Shader, so nothing is cached or shared here. A caller
 * puts the shader into a ShaderMaterial, sets its uniforms and passes the material to full_screen.
 * Each fragment function works from UV and writes its own alpha, which decides how much of the
 * game shows through.
 */
#include "ui/hud_shaders.h"

#include "engine/render/shader_material.h"
#include "engine/ui/color_rect.h"

namespace {

// The centre stays clear; the inner edge of the haze sways slowly.
constexpr const char* HAZE = R"(
uniform float strength = 0.5;
uniform float t = 0.0;
void fragment() {
    vec2 d = UV - vec2(0.5);
    float r = length(vec2(1.4 * d.x, d.y));
    float inner = 0.30 + 0.03 * sin(1.7 * t + 6.0 * d.y);
    COLOR = vec4(0.30, 0.55, 0.12, strength * smoothstep(inner, 0.75, r));
}
)";

// Flames lick in from the edges (less far from the top) and two tongues rise
// from the lower corners, where the hero's arms are.
constexpr const char* BURN = R"(
uniform float amount = 0.0;
float lattice(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float value_noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(lattice(i), lattice(i + vec2(1.0, 0.0)), u.x),
               mix(lattice(i + vec2(0.0, 1.0)), lattice(i + vec2(1.0, 1.0)), u.x), u.y);
}
void fragment() {
    float x = UV.x;
    float y = UV.y;
    float edge = min(min(x, 1.0 - x), min(1.25 * y, 1.0 - y));
    float flick = 0.6 * value_noise(vec2(9.0 * x + 4.0 * y, 2.6 * TIME - 6.0 * y))
                + 0.4 * value_noise(vec2(21.0 * x, 4.0 * TIME - 12.0 * y));
    float reach = 0.035 + 0.11 * pow(flick, 2.2);
    float s = 1.0 - smoothstep(0.0, reach, edge);
    s = s * s * amount;
    float up = 1.0 - y;
    float sleeves = 0.0;
    for (int k = 0; k < 2; k++) {
        float side = float(k);
        float cx = k == 0 ? 0.13 : 0.87;
        float dx = abs(x - cx) / 0.15;
        float n = value_noise(vec2(14.0 * x + 7.0 * side, 3.5 * TIME - 9.0 * up));
        float height = 0.16 + 0.12 * n;
        float body = (1.0 - smoothstep(0.55, 1.0, dx)) * (1.0 - smoothstep(0.35 * height, height, up));
        float tip = smoothstep(0.25, 0.6, n + 0.35 * (1.0 - up / height));
        sleeves = max(sleeves, body * tip);
    }
    s = max(s, 0.9 * amount * sleeves);
    vec3 col = mix(vec3(0.85, 0.12, 0.01), vec3(1.0, 0.62, 0.12), smoothstep(0.45, 1.0, s));
    float glow = 0.035 * amount * (0.8 + 0.2 * sin(13.0 * TIME)) * smoothstep(0.2, 0.7, length(UV - vec2(0.5)));
    COLOR = vec4(col, min(0.75 * s + glow, 0.8));
}
)";

// Distances in screen heights from the centre: a black frame around a round
// view, a dark rim and vignette, cyan hair lines, range ticks and a dot.
constexpr const char* SCOPE = R"(
uniform float aspect = 1.78;
float line_cov(float dist, float half_width, float px) { return 1.0 - smoothstep(half_width, half_width + px, dist); }
void fragment() {
    vec2 d = vec2((UV.x - 0.5) * aspect, UV.y - 0.5);
    float r = length(d);
    float px = max(fwidth(d.y), 1e-4);
    float outside = smoothstep(0.43, 0.445, r);
    float rim = smoothstep(0.395, 0.40, r);
    float vignette = 0.35 * smoothstep(0.20, 0.43, r);
    float fade = 1.0 - smoothstep(0.30, 0.40, r);
    float open_centre = smoothstep(0.018, 0.018 + px, r);
    float hairs = max(line_cov(abs(d.y), 0.0012, px), line_cov(abs(d.x), 0.0012, px)) * open_centre * fade;
    float ticks = 0.0;
    for (int n = 0; n < 4; n++) {
        float depth = 0.06 * float(n + 1);
        float half_len = 0.012 - 0.0015 * float(n);
        ticks = max(ticks, line_cov(abs(d.y - depth), 0.0015, px) * line_cov(abs(d.x), half_len, px));
    }
    float centre_dot = 1.0 - smoothstep(0.003, 0.0045, r);
    float marks = max(max(hairs, ticks), centre_dot) * (1.0 - outside);
    float a = max(outside, max(0.9 * rim + vignette, 0.9 * marks));
    COLOR = vec4(mix(vec3(0.0), vec3(0.55, 0.95, 1.0), marks), a);
}
)";

}  // namespace

// The haze moves only as the caller advances t; it does not read TIME. Alpha is zero inside the
// swaying edge, between 0.27 and 0.33 from the centre, and reaches full strength at 0.75. The
// middle of a side edge is at 1.4 * 0.5 = 0.7, just short of that, while a corner at about 0.86 is
// past it.
std::shared_ptr<engine::Shader> HudShaders::haze() {
    return std::make_shared<engine::Shader>(engine::ShaderMode::Canvas, HAZE);
}
// An amount of 0 zeroes flames, tongues and glow alike, so the rect draws nothing visible. The
// noise stays within 0..1, which keeps the flames' reach between 0.035 and 0.145, and alpha is
// capped at 0.8 so the game is never fully covered.
std::shared_ptr<engine::Shader> HudShaders::burn() {
    return std::make_shared<engine::Shader>(engine::ShaderMode::Canvas, BURN);
}
// With an aspect of 1.78 the side edges lie 0.89 from the centre, well beyond 0.445, where the
// frame turns fully black. The four ticks sit 0.06, 0.12, 0.18 and 0.24 below the centre and get
// shorter on the way down.
std::shared_ptr<engine::Shader> HudShaders::scope() {
    return std::make_shared<engine::Shader>(engine::ShaderMode::Canvas, SCOPE);
}

// The parent must not be null. The caller keeps its own pointer to the material to change uniforms
// later, and hides the returned rect itself if it should not show at once.
engine::ColorRect* HudShaders::full_screen(engine::Control* parent, std::string name,
                                           const std::shared_ptr<engine::ShaderMaterial>& mat) {
    auto* r = parent->make_child<engine::ColorRect>(std::move(name));
    r->set_full_rect();
    r->mouse_filter = engine::MouseFilter::IGNORE;
    r->material = mat;
    return r;
}
