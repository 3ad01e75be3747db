/*
 * Holds the sky shader as text, which paints each view direction in layers. A gradient from
 * horizon to top is blended between night and day and tinted at dusk towards the sun. Stars, the
 * band, nebulae, meteors and aurora are added when it is dark, and then the sun's disk and glow.
 * Clouds are mixed in after these and so cover them, and the lightning flash is added last, over
 * everything. Moving the cloud step earlier would let stars and sun shine through.
 */
#include "sky/sky_shader.h"

// The view points at a string literal, so it stays valid for the whole run. The text must not
// contain a closing bracket followed by a double quote, which would end the literal. Uniform names
// are what callers set, so a rename has to be made on both sides. The night layers fade with the
// storm and are gone at 0.40. Clouds appear where the noise reaches 0.74 - 0.22 * cloud_cover -
// 0.14 * storm: 0.63 at half cover in calm, 0.38 at full cover and storm. Meteors divide by up,
// hence their cutoff at 0.15.
std::string_view SkyShader::code() {
    return R"(
// Colour parameters arrive linear; colour constants go through srgb_to_linear.
uniform vec3 day_top = vec3(0.16, 0.30, 0.66);
uniform vec3 day_horizon = vec3(0.72, 0.84, 0.96);
uniform vec3 night_top = vec3(0.01, 0.015, 0.05);
uniform vec3 night_horizon = vec3(0.04, 0.06, 0.13);
uniform float day_amount = 1.0;
uniform float dusk_amount = 0.0;
uniform float space_amount = 0.0;
uniform vec3 planet_up = vec3(0.0, 1.0, 0.0);
uniform float storm = 0.0;
uniform float flash = 0.0;
uniform float cloud_cover = 0.5;
uniform float cloud_speed = 0.004;
uniform float cloud_grid = 7.0;
uniform vec3 band_n = vec3(0.35, 0.75, 0.55);
uniform float milky_amp = 0.8;
uniform vec3 milky_a = vec3(0.95, 0.78, 0.60);
uniform vec3 milky_b = vec3(0.55, 0.40, 0.70);
uniform float dust_amt = 0.5;
uniform vec3 neb0_dir = vec3(0.0, 1.0, 0.0);
uniform vec3 neb0_col = vec3(0.9, 0.4, 0.3);
uniform float neb0_amp = 0.0;
uniform float neb0_size = 0.08;
uniform vec3 neb1_dir = vec3(1.0, 0.0, 0.0);
uniform vec3 neb1_col = vec3(0.3, 0.5, 1.0);
uniform float neb1_amp = 0.0;
uniform float neb1_size = 0.08;
uniform float star_mul = 1.0;
uniform float aurora = 0.0;
uniform vec3 aurora_low = vec3(0.2, 1.0, 0.45);
uniform vec3 aurora_high = vec3(0.6, 0.25, 0.9);
uniform float aurora_seed = 0.0;
uniform float meteor_rate = 0.4;
uniform float meteor_seed = 0.0;

float h21(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float h31(vec3 p) {
    p = fract(p * vec3(0.1031, 0.1030, 0.0973));
    p += dot(p, p.yxz + 33.33);
    return fract((p.x + p.y) * p.z);
}
vec3 h33(vec3 p) {
    p = fract(p * vec3(0.1031, 0.1030, 0.0973));
    p += dot(p, p.yxz + 33.33);
    return fract((p.xxy + p.yxx) * p.zyx);
}
float vnoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    float a = h21(i), b = h21(i + vec2(1.0, 0.0));
    float c = h21(i + vec2(0.0, 1.0)), d = h21(i + vec2(1.0, 1.0));
    return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}
float fbm(vec2 p) {
    float s = 0.0, a = 0.5;
    for (int k = 0; k < 5; ++k) {
        s += a * vnoise(p);
        p *= 2.03;
        a *= 0.5;
    }
    return s;
}
vec3 east_of(vec3 up) {
    vec3 ref = abs(up.y) > 0.9 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0);
    return normalize(cross(ref, up));
}

vec3 star_layer(vec3 d, float scale, float density, float size, float salt) {
    vec3 p = d * scale;
    vec3 cell = floor(p);
    float h = h31(cell + salt);
    if (h > density) return vec3(0.0);
    vec3 centre = cell + 0.25 + 0.5 * h33(cell + salt * 1.7);
    vec3 off = abs(p - centre);
    float m = max(off.x, max(off.y, off.z));
    float core = 1.0 - smoothstep(0.55 * size, size, m);
    if (core <= 0.0) return vec3(0.0);
    float h2 = h31(cell + salt + 17.0);
    float bright = 0.35 + 0.65 * h2;
    float tw = 0.75 + 0.25 * sin(TIME * (1.5 + 3.0 * h / max(density, 1e-4)) + 60.0 * h2);
    vec3 tint = mix(vec3(0.70, 0.82, 1.0), vec3(1.0, 0.86, 0.62), h31(cell + salt + 5.0));
    return tint * core * bright * tw;
}

vec3 nebula(vec3 d, vec3 nd, vec3 col, float amp, float size) {
    if (amp <= 0.0) return vec3(0.0);
    float k = 1.0 - dot(d, normalize(nd));
    if (k > 4.0 * size) return vec3(0.0);
    vec2 q = 14.0 * vec2(dot(d, vec3(0.8, 0.1, 0.6)), dot(d, vec3(-0.2, 0.9, 0.3))) + 9.0 * nd.xy;
    return col * exp(-k / size) * clamp(1.6 * fbm(q) - 0.35, 0.0, 1.0) * amp;
}

vec3 aurora_at(vec3 d, vec3 up_n, float up) {
    vec3 north = vec3(0.0, 1.0, 0.0) - up_n * up_n.y;
    if (length(north) < 1e-4) north = vec3(1.0, 0.0, 0.0) - up_n * up_n.x;
    north = normalize(north);
    vec3 east = cross(north, up_n);
    vec3 flat_d = d - up_n * up;
    float az = atan(dot(flat_d, east), dot(flat_d, north));
    float spread = 1.0 - smoothstep(0.9, 1.9, abs(az));
    if (spread <= 0.0) return vec3(0.0);
    float t = 0.05 * TIME + aurora_seed;
    float lower = 0.16 + 0.07 * sin(2.3 * az + t) + 0.06 * vnoise(vec2(3.0 * az + aurora_seed, 0.6 * t));
    float h = up - lower;
    float curtain = smoothstep(-0.015, 0.02, h) * exp(-7.5 * max(h, 0.0));
    float rays = (0.45 + 0.55 * vnoise(vec2(38.0 * az + aurora_seed, 0.35 * TIME)))
               * (0.55 + 0.45 * vnoise(vec2(7.0 * az - 0.08 * TIME, aurora_seed)));
    vec3 col = mix(aurora_low, aurora_high, clamp(3.0 * h - 0.15, 0.0, 1.0));
    return col * curtain * rays * spread * aurora;
}

vec3 meteors(vec3 d, vec3 up_n, float up) {
    if (up < 0.15) return vec3(0.0);
    vec3 east = east_of(up_n);
    vec3 north = cross(up_n, east);
    vec2 p = vec2(dot(d, east), dot(d, north)) / up;
    vec3 acc = vec3(0.0);
    for (int k = 0; k < 2; ++k) {
        float fk = float(k);
        float period = 2.6 + 1.7 * fk;
        float tt = TIME / period + 0.37 * fk + meteor_seed;
        float win = floor(tt);
        float life = fract(tt) / 0.28;
        if (life > 1.0) continue;
        if (h21(vec2(win + 91.0 * fk, 3.7)) > meteor_rate) continue;
        float ang = h21(vec2(win, 11.0 + fk)) * 6.2831853;
        float rad = 1.6 * sqrt(h21(vec2(win, 23.0 + fk)));
        vec2 start = vec2(cos(ang), sin(ang)) * rad;
        float head_ang = h21(vec2(win, 37.0 + fk)) * 6.2831853;
        vec2 dir = vec2(cos(head_ang), sin(head_ang));
        float len = mix(0.35, 0.70, h21(vec2(win, 53.0 + fk)));
        vec2 head = start + dir * len * life;
        float tail = min(0.22, len * life);
        vec2 rel = p - head;
        float along = -dot(rel, dir);
        float across = abs(dot(rel, vec2(-dir.y, dir.x)));
        if (along < 0.0 || along > tail) continue;
        float width = 0.0035 * (1.0 + 0.5 * dot(p, p));
        float line = 1.0 - smoothstep(0.0, width, across);
        float fade = (1.0 - along / max(tail, 1e-4)) * (1.0 - life * life);
        acc += srgb_to_linear(vec3(0.85, 0.92, 1.0)) * 2.2 * line * fade;
    }
    return acc;
}

void sky() {
    vec3 d = normalize(EYEDIR);
    vec3 up_n = normalize(planet_up);
    float up = clamp(dot(d, up_n), -1.0, 1.0);
    float atmo = 1.0 - space_amount;

    float t = pow(max(up, 0.0), 0.55);
    vec3 day_c = mix(day_horizon, day_top, t);
    vec3 night_c = mix(night_horizon, night_top, t);
    vec3 col = mix(night_c, day_c, day_amount) * atmo;

    float s = LIGHT0_ENABLED ? dot(d, normalize(LIGHT0_DIRECTION)) : -1.0;
    float w_h = 1.0 - clamp(5.0 * abs(up), 0.0, 1.0);
    float w_s = clamp(0.5 * s + 0.5, 0.0, 1.0);
    vec3 dusk_color = srgb_to_linear(vec3(0.95, 0.45, 0.18));
    col = mix(col, dusk_color, dusk_amount * w_h * w_s * 0.85 * atmo);

    float night = max(1.0 - day_amount, space_amount);
    if (night > 0.01 && !AT_CUBEMAP_PASS) {
        float clear_sky = space_amount > 0.5 ? 1.0 : 1.0 - smoothstep(0.22, 0.40, storm);
        float low = space_amount > 0.5 ? 1.0 : smoothstep(-0.02, 0.18, up);
        float vis = night * night * clear_sky * low;
        if (vis > 0.001) {
            vec3 bn = normalize(band_n);
            float across = dot(d, bn);
            float band = exp(-across * across / 0.018);
            vec3 be = east_of(bn);
            vec3 bnn = cross(bn, be);
            float along = atan(dot(d, bnn), dot(d, be));
            // The angle jumps by a full turn behind the viewer's back: blend
            // the two sides there so the band shows no seam.
            float other = along - sign(along) * 6.2831853;
            float w_seam = 0.5 * smoothstep(2.74, 3.1415927, abs(along));
            vec2 p = vec2(3.0 * along, 9.0 * across);
            vec2 p2 = vec2(3.0 * other, 9.0 * across);
            float glow = 1.6 * mix(fbm(2.2 * p), fbm(2.2 * p2), w_seam) - 0.45;
            float lanes = smoothstep(0.45, 0.75, mix(fbm(4.1 * p + 7.0), fbm(4.1 * p2 + 7.0), w_seam)) * dust_amt;
            float hue = mix(sin(1.3 * along + 1.0), sin(1.3 * other + 1.0), w_seam);
            vec3 mcol = mix(milky_b, milky_a, 0.5 + 0.5 * hue);
            vec3 milky = mcol * band * clamp(glow, 0.0, 1.0) * (1.0 - lanes) * 0.30 * milky_amp;

            vec3 stars = star_layer(d, 150.0, min(0.16 * star_mul, 0.3), 0.20, 1.0) * 1.0
                       + star_layer(d, 70.0, min(0.07 * star_mul, 0.2), 0.17, 7.3) * 1.4
                       + star_layer(d, 32.0, 0.03, 0.13, 13.9) * 2.4;
            stars *= 1.0 + 1.5 * band;
            vec3 nebs = nebula(d, neb0_dir, neb0_col, neb0_amp, neb0_size)
                      + nebula(d, neb1_dir, neb1_col, neb1_amp, neb1_size);
            vec3 shooting = meteors(d, up_n, up);
            col += (stars + milky + 0.35 * nebs + shooting) * vis;
            if (aurora > 0.0 && up > 0.0) col += aurora_at(d, up_n, up) * vis * 0.7;
        }
    }

    if (LIGHT0_ENABLED) {
        float disk = smoothstep(0.99965, 0.99985, s);
        float glow = pow(max(s, 0.0), 220.0) * 0.35 * atmo;
        col += srgb_to_linear(vec3(1.0, 0.95, 0.82)) * (6.0 * disk + glow);
    }

    if (up > 0.06 && space_amount < 0.5 && cloud_cover > 0.01) {
        vec3 e = east_of(up_n);
        vec3 n = cross(up_n, e);
        vec2 q = vec2(dot(d, e), dot(d, n)) / max(up, 0.16) * 2.6;
        q += TIME * cloud_speed * vec2(1.0, 0.6);
        q = floor(q * cloud_grid) / cloud_grid;
        if (fbm(q) >= 0.74 - 0.22 * cloud_cover - 0.14 * storm) {
            vec3 cc = mix(srgb_to_linear(vec3(0.42, 0.44, 0.50)), srgb_to_linear(vec3(1.0, 0.99, 0.96)), day_amount);
            cc = mix(cc, 1.1 * dusk_color, 0.5 * dusk_amount);
            cc = mix(cc, srgb_to_linear(vec3(0.22, 0.23, 0.27)), 0.85 * storm);
            float a = smoothstep(0.06, 0.30, up) * mix(0.80, 0.96, storm);
            col = mix(col, cc, a);
        }
    }

    if (flash > 0.001)
        col += srgb_to_linear(vec3(0.62, 0.68, 0.88)) * flash * (0.35 + 0.65 * smoothstep(-0.1, 0.4, up)) * atmo;
    COLOR = col;
}
)";
}
