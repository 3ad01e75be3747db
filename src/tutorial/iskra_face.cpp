// The drone's body paint and face screen. Everything is derived from the
// surface direction n in the drone's own frame (front -z, up +y), which the
// body mesh carries in its vertex colour.
#include "tutorial/iskra.h"

const char* IskraFace::code() {
    // paint() blends over what is already there, so order is layering: shell, bands, slots, glass,
    // then eyes, brows and mouth. cover() gives 0.5 exactly on an edge. An eye is flattened by
    // dividing its y by the openness, so 0.5 draws it half as high; the floor of 0.06 prevents
    // division by zero. The pupil needs an openness above 0.35, so a blink, which scales it by
    // 0.08, leaves a plain glowing line. Brows turn by opposite angles through side, which keeps
    // them mirrored. Above 0.5 mouth_round selects an ellipse instead of the curved smile.
    return R"(
uniform vec4 eye_l = vec4(1.0, 0.0, 1.0, 0.0);
uniform vec4 eye_r = vec4(1.0, 0.0, 1.0, 0.0);
uniform vec2 look = vec2(0.0, 0.0);
uniform float brow = 0.0;
uniform float brow_y = 0.0;
uniform float brow_show = 1.0;
uniform float smile = 0.8;
uniform float mouth_open = 0.3;
uniform float mouth_round = 0.0;
uniform float tongue = 0.0;
uniform float glow = 1.5;

// The size of a pixel in the units being drawn; fragment() measures it
// (derivatives exist only there, the helpers are also compiled for vertex()).
float g_px = 0.002;
// Coverage of the inside of a signed distance (negative inside), faded over
// about 0.8 pixel.
float cover(float d) {
    float w = g_px * 0.8;
    return clamp(0.5 - d / (2.0 * w), 0.0, 1.0);
}
float box_round(vec2 p, vec2 half_size, float r) {
    vec2 q = abs(p) - half_size + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
// A stroke of half-width hw along the arc of radius r around c, kept to
// the part within the angle acos(lim) of the direction dir.
float arc(vec2 p, vec2 c, float r, float hw, vec2 dir, float lim) {
    vec2 d = p - c;
    float l = length(d);
    float inside = dot(d / max(l, 1e-5), dir) - lim;
    float ring = abs(l - r) - hw;
    return inside >= 0.0 ? ring : max(ring, hw * 4.0);
}
float star(vec2 p, float ro, float ri) {
    float a = atan(p.x, p.y);
    float seg = 6.2831853 / 5.0;
    float t = mod(a + seg * 0.5, seg) - seg * 0.5;
    float k = abs(t) / (seg * 0.5);
    float edge = mix(ro, ri, k);
    return length(p) - edge;
}
vec2 rot(vec2 p, float a) {
    float c = cos(a), s = sin(a);
    return vec2(c * p.x - s * p.y, s * p.x + c * p.y);
}

vec3 base_col = vec3(0.0);
vec3 base_emit = vec3(0.0);
void paint(vec3 col, vec3 emit, float c) {
    base_col = mix(base_col, col, c);
    base_emit = mix(base_emit, emit, c);
}

void eye(vec2 p, vec2 c, vec4 e, vec3 cyan) {
    float o = e.x;
    int shape = int(e.y + 0.5);
    float R = 0.29 * e.z;
    vec2 q = p - c;
    q.y /= max(o, 0.06);
    if (shape == 0) {
        paint(cyan, cyan * glow, cover(length(q) - R));
        if (o > 0.35) {
            vec2 pc = look * 0.05;
            paint(srgb_to_linear(vec3(0.03, 0.08, 0.22)), vec3(0.0), cover(length(q - pc) - 0.70 * R));
            paint(srgb_to_linear(vec3(0.08, 0.28, 0.65)), vec3(0.0),
                  0.55 * cover(length(q - pc - vec2(0.0, -0.2 * R)) - 0.40 * R));
            paint(vec3(1.0), vec3(1.0) * glow, cover(length(q - pc - vec2(-0.30, 0.30) * R) - 0.22 * R));
            paint(vec3(1.0), vec3(1.0) * glow, cover(length(q - pc - vec2(0.28, -0.28) * R) - 0.09 * R));
        }
    } else if (shape == 1) {
        paint(cyan, cyan * glow, cover(arc(q, vec2(0.0, -0.07), 0.75 * R, 0.036, vec2(0.0, 1.0), 0.15)));
    } else if (shape == 2) {
        paint(cyan, cyan * glow, cover(arc(q, vec2(0.0, 0.08), 0.75 * R, 0.03, vec2(0.0, -1.0), 0.45)));
    } else {
        paint(cyan, cyan * glow, cover(length(q) - R));
        paint(srgb_to_linear(vec3(0.012, 0.018, 0.045)), vec3(0.0), cover(length(q) - 0.72 * R));
        vec3 pale = srgb_to_linear(vec3(0.85, 0.97, 1.0));
        paint(pale, pale * glow, cover(star(q, 0.56 * R, 0.56 * R * 0.45)));
    }
}

void brow_at(vec2 p, vec2 c, float side, vec3 cyan) {
    vec2 top = c + vec2(0.0, 0.38 + brow_y - 0.05 * abs(brow));
    vec2 q = rot(p - top, -brow * 0.45 * side);
    float d = arc(q, vec2(0.0, -0.25), 0.25, 0.022, vec2(0.0, 1.0), 0.86);
    paint(cyan, cyan * glow, cover(d) * brow_show);
}

void mouth(vec2 p, vec3 cyan) {
    vec2 q = p - vec2(0.0, -0.33);
    vec3 pink = srgb_to_linear(vec3(1.0, 0.36, 0.66));
    if (mouth_round > 0.5) {
        vec2 ax = vec2(0.075, 0.09 + 0.04 * mouth_open);
        float d = (length(q / ax) - 1.0) * min(ax.x, ax.y);
        paint(cyan, cyan * glow, cover(d));
        float d2 = (length(q / max(ax - vec2(0.022), vec2(0.01))) - 1.0) * min(ax.x, ax.y);
        paint(pink, pink * glow * 0.5, cover(d2) * (0.4 + 0.6 * tongue));
        return;
    }
    float w = 0.19 + 0.04 * mouth_open;
    float x = q.x / w;
    if (abs(x) > 1.0) return;
    float upper = smile * 0.07 * (1.0 - 0.6 * mouth_open) * x * x - 0.02 * smile;
    float lower = upper - (0.028 + 0.17 * mouth_open * sqrt(max(1.0 - x * x, 0.0)));
    float d = max(q.y - upper, lower - q.y);
    d = max(d, (abs(q.x) - w));
    paint(cyan, cyan * glow, cover(d));
    if (tongue > 0.01 && mouth_open > 0.3) {
        vec2 tc = vec2(0.0, lower + 0.03);
        vec2 ax = vec2(0.09, 0.055);
        float dt = (length((q - tc) / ax) - 1.0) * ax.y;
        dt = max(dt, -min(q.y - lower - 0.014, upper - 0.014 - q.y));
        paint(pink, pink * glow * 0.5, cover(dt) * tongue);
    }
}

void fragment() {
    vec3 n = normalize(COLOR.rgb * 2.0 - 1.0);
    g_px = max(length(fwidth(n)), 1e-5);
    vec3 white = srgb_to_linear(vec3(0.93, 0.95, 0.98));
    vec3 blue = srgb_to_linear(vec3(0.09, 0.40, 0.95));
    vec3 seam = srgb_to_linear(vec3(0.72, 0.76, 0.82));
    base_col = white;
    base_emit = vec3(0.0);
    float rough = 0.32;
    // Cap and its seam.
    paint(blue, vec3(0.0), cover(0.845 - n.y));
    paint(seam, vec3(0.0), cover(abs(n.y - 0.775) - 0.008));
    // Lower band, higher at the front like a chin, with its seam.
    float band = -0.70 + 0.10 * max(-n.z, 0.0);
    paint(blue, vec3(0.0), cover(n.y - band));
    paint(seam, vec3(0.0), cover(abs(n.y - (band + 0.06)) - 0.008));
    // Dark ring and the glowing bottom.
    paint(srgb_to_linear(vec3(0.05, 0.12, 0.30)), vec3(0.0), cover(n.y + 0.86));
    vec3 bottom = srgb_to_linear(vec3(0.35, 0.80, 1.0));
    paint(bottom, bottom * 2.2, cover(n.y + 0.91));
    // Side slots.
    if (abs(n.x) > 0.80) {
        vec3 slot = srgb_to_linear(vec3(0.55, 0.62, 0.74));
        vec2 s = vec2(n.z, n.y);
        paint(slot, vec3(0.0), cover(box_round(s - vec2(0.12, 0.30), vec2(0.035, 0.11), 0.03)));
        paint(slot, vec3(0.0), cover(box_round(s - vec2(0.02, -0.30), vec2(0.10, 0.03), 0.03)));
    }
    // Back ring and the seam down the back.
    if (n.z > 0.6) paint(blue, vec3(0.0), cover(abs(length(n.xy) - 0.26) - 0.03));
    if (n.z > 0.2 && abs(n.y) < 0.6 && length(n.xy) > 0.31) paint(seam, vec3(0.0), cover(abs(n.x) - 0.006));
    // The screen.
    if (n.z < 0.0) {
        vec2 uv = vec2(-n.x, n.y - 0.07);
        float e = length(uv / vec2(0.82, 0.62)) - 1.0;
        float ed = e * 0.62;
        paint(srgb_to_linear(vec3(0.80, 0.84, 0.90)), vec3(0.0), cover(abs(ed - 0.022) - 0.016));
        float inside = cover(ed);
        if (inside > 0.0) {
            vec3 glass = srgb_to_linear(vec3(0.012, 0.018, 0.045));
            paint(glass, vec3(0.0), inside);
            rough = mix(rough, 0.1, inside);
            vec2 f = uv / 0.82;
            g_px /= 0.82;
            vec3 cyan = srgb_to_linear(vec3(0.12, 0.62, 1.0));
            eye(f, vec2(-0.41, 0.10), eye_l, cyan);
            eye(f, vec2(0.41, 0.10), eye_r, cyan);
            brow_at(f, vec2(-0.41, 0.10), -1.0, cyan);
            brow_at(f, vec2(0.41, 0.10), 1.0, cyan);
            mouth(f, cyan);
        }
    }
    ALBEDO = base_col;
    EMISSION = base_emit;
    ROUGHNESS = rough;
    SPECULAR = 0.55;
}
)";
}
