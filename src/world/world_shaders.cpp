/*
 * Holds the shader sources for terrain, water and sky as views of string literals, which stay
 * valid for the whole run. In the two chunk shaders the vertex alpha is a marker split at 0.5, not
 * an opacity: it picks out leaves in one and separates glass from water in the other.
 */
#include "world/world_shaders.h"

// The pin factor falls with alpha: 0 gives full sway, 0.25 gives 0.45, and 0.46 goes just below
// zero and is clamped to 0. The phase comes from the world position, so vertices at the same place
// in neighbouring chunks move alike.
std::string_view WorldShaders::terrain() {
    return R"(
uniform sampler2D atlas;
uniform float wind = 1.0;

void vertex() {
    // Leaves carry an alpha below 0.5; corners next to a trunk about 0.46
    // stay pinned so the leaf edge never opens a gap at the trunk.
    if (COLOR.a < 0.5 && wind > 0.0) {
        vec3 p = (MODEL_MATRIX * vec4(VERTEX, 1.0)).xyz;
        float t = TIME * 1.4;
        vec3 sway = vec3(sin(t + 0.31 * p.x + 0.19 * p.z),
                         0.5 * sin(1.27 * t + 0.27 * p.y),
                         cos(0.83 * t + 0.29 * p.z + 0.13 * p.x));
        float pin = min(max(1.0 - 2.2 * COLOR.a, 0.0), 1.0);
        // Chunks are shifted, never rotated: the offset applies as it is.
        VERTEX += sway * 0.045 * wind * pin;
    }
}

void fragment() {
    ALBEDO = texture(atlas, UV).rgb * COLOR.rgb;
    ROUGHNESS = 1.0;
}
)";
}

// The wave weights 0.6 and 0.4 add up to 1, so the heave stays within 0.05 either way. Normalising
// the world position gives the up direction only while the planet's centre is at the world origin.
// The ripple changes brightness by at most 6 percent.
std::string_view WorldShaders::water() {
    return R"(
uniform sampler2D atlas;
uniform float alpha = 0.68;

void vertex() {
    // Water (alpha 0.5 or more) heaves along the planet's up; glass stays.
    if (COLOR.a >= 0.5) {
        vec3 p = (MODEL_MATRIX * vec4(VERTEX, 1.0)).xyz;
        float w = 0.6 * sin(1.1 * TIME + 0.55 * p.x + 0.41 * p.z) + 0.4 * sin(0.8 * TIME - 0.27 * p.x + 0.47 * p.y);
        VERTEX += normalize(p) * (0.05 * w);
    }
}

void fragment() {
    vec4 tex = texture(atlas, UV);
    if (COLOR.a < 0.5) {
        // Glass: the tile's frame and glint show, its middle is almost clear
        // with a faint blue cast.
        vec3 col = tex.a >= 0.01 ? tex.rgb : srgb_to_linear(vec3(0.82, 0.92, 0.98));
        ALBEDO = col * (0.5 + 0.5 * COLOR.rgb);
        ALPHA = max(tex.a, 0.06);
        ROUGHNESS = 0.05;
        SPECULAR = 0.5;
    } else {
        vec3 base = tex.rgb * COLOR.rgb;
        vec3 q = WORLD_POSITION;
        float ripple = 0.06 * sin(2.1 * q.x + 1.7 * TIME) * sin(1.9 * q.z - 1.3 * TIME);
        ALBEDO = base * (1.0 + ripple);
        ALPHA = alpha;
        ROUGHNESS = 0.08;
        SPECULAR = 0.6;
    }
}
)";
}

// The exponent 0.55 lifts the top colour quickly: at an up value of 0.5 the mix is already about
// 68 percent sky_top. The sun's disk is full within about 1 degree of the light's direction and
// gone by about 1.5.
std::string_view WorldShaders::sky() {
    return R"(
// The colours are set as colour parameters and arrive linear.
uniform vec3 local_up = vec3(0.0, 1.0, 0.0);
uniform vec3 sky_top;
uniform vec3 sky_horizon;

void sky() {
    // Below the horizon the sky keeps the horizon's colour: it is also the
    // ambient light of every face turned down or sideways, and a dark floor
    // there would leave the undersides of crowns and overhangs black.
    float up = clamp(dot(EYEDIR, normalize(local_up)), -1.0, 1.0);
    COLOR = mix(sky_horizon, sky_top, pow(max(up, 0.0), 0.55));
    if (LIGHT0_ENABLED) {
        float s = dot(EYEDIR, LIGHT0_DIRECTION);
        float disk = smoothstep(0.99965, 0.99985, s);
        float glow = pow(max(s, 0.0), 220.0) * 0.35;
        COLOR += srgb_to_linear(vec3(1.0, 0.95, 0.82)) * (6.0 * disk + glow);
    }
}
)";
}
