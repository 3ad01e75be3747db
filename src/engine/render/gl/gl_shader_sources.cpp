/*
 * Builds GLSL source for the GL backend by joining fixed text around a user's stage function. A
 * surface shader is put together from version and defines, stage inputs, built-in variables, user
 * code and a main(), while sky and canvas shaders follow the same plan with a shorter head. The
 * built-ins are plain globals: main() fills them, calls the user function and then reads back what
 * it left there. The order of the pieces matters, because GLSL needs a name declared before it is
 * used. The glow, blur, final and irradiance passes are complete shaders, handed out as they
 * stand.
 */
#include "engine/render/gl/gl_shader_sources.h"

#include "engine/render/gl/gl_program.h"

namespace engine {

namespace {

// Shared by both surface stages, so user code sees the same names in each. The initial values are
// what a fragment() that leaves an output alone gets: white, opaque, fully rough, not metallic.
// srgb_to_linear picks the straight segment below 0.04045 and the power curve from there up, so
// 0.5 becomes about 0.214. The clamp to zero comes first because pow is undefined for a negative
// base.
const char* const SPATIAL_BUILTINS = R"(
vec3 VERTEX;
vec3 NORMAL;
vec2 UV;
vec4 COLOR;
float TIME;
mat4 MODEL_MATRIX;
vec3 INSTANCE_ORIGIN;
vec3 CAMERA_POSITION;
vec3 ALBEDO = vec3(1.0);
float ALPHA = 1.0;
vec3 EMISSION = vec3(0.0);
float ROUGHNESS = 1.0;
float METALLIC = 0.0;
float SPECULAR = 0.5;
vec3 WORLD_POSITION;
float VIEW_DISTANCE;
vec4 FRAGCOORD;
bool FRONT_FACING = true;

// Colours written in the code as authored (sRGB) pass through this to join
// the linear light the surface and the sky work in.
vec3 srgb_to_linear(vec3 c) {
    c = max(c, vec3(0.0));
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}
vec4 srgb_to_linear(vec4 c) { return vec4(srgb_to_linear(c.rgb), c.a); }
)";

// Locations 4 to 6 carry the top three rows of an instance's matrix and 7 its colour; they are
// read only when u_instanced is set. The empty discard macro must stand before the user code: GLSL
// allows the keyword only in a fragment shader, and helper functions that use it are compiled in
// this stage too. The outputs must match the inputs of SPATIAL_FRAGMENT_HEAD in name and type, or
// the program does not link.
const char* const SPATIAL_VERTEX_HEAD = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_i0;
layout(location = 5) in vec4 a_i1;
layout(location = 6) in vec4 a_i2;
layout(location = 7) in vec4 a_icolor;
uniform mat4 u_model_rel;   // world, shifted so that the camera sits at the origin
uniform vec3 u_camera_pos;  // world
uniform mat4 u_view_proj;   // rotation-only view, then projection
uniform mat3 u_cam_basis;   // camera to world rotation
uniform float u_time;
uniform int u_instanced;
out vec3 v_rel_pos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_origin;
#define discard
)";

// Positions are worked out relative to the camera, which keeps the numbers small near the viewer;
// u_camera_pos is added back only for MODEL_MATRIX and what derives from it. An instance row (1,
// 0, 0, 5) moves the instance 5 along x once the rows are transposed into columns. Billboards keep
// the scale, taken from column lengths, but replace the rotation. For the others the normal is
// divided by the squared scale: at scale 2 the matrix multiplies by 2 and the division by 4 leaves
// the inverse scale, 1/2.
const char* const SPATIAL_VERTEX_MAIN = R"(
void main() {
    mat4 inst = mat4(1.0);
    vec4 icolor = vec4(1.0);
    if (u_instanced != 0) {
        inst = transpose(mat4(a_i0, a_i1, a_i2, vec4(0.0, 0.0, 0.0, 1.0)));
        icolor = a_icolor;
    }
    mat4 model_rel = u_model_rel * inst;
    MODEL_MATRIX = model_rel;
    MODEL_MATRIX[3].xyz += u_camera_pos;
    INSTANCE_ORIGIN = MODEL_MATRIX[3].xyz;
    CAMERA_POSITION = u_camera_pos;
    VERTEX = a_position;
    NORMAL = a_normal;
    UV = a_uv;
    COLOR = a_color * icolor;
    TIME = u_time;
#ifdef HAS_VERTEX
    vertex();
#endif
    vec3 sx = vec3(length(model_rel[0].xyz), length(model_rel[1].xyz), length(model_rel[2].xyz));
    vec3 rel;
    vec3 n;
#if defined(BILLBOARD)
    rel = model_rel[3].xyz + u_cam_basis * (VERTEX * sx);
    n = u_cam_basis * NORMAL;
#elif defined(BILLBOARD_FIXED_Y)
    vec3 up = normalize(model_rel[1].xyz);
    vec3 to_cam = -model_rel[3].xyz;
    vec3 side = cross(up, to_cam);
    side = dot(side, side) > 1e-12 ? normalize(side) : u_cam_basis[0];
    vec3 back = cross(side, up);
    rel = model_rel[3].xyz + mat3(side, up, back) * (VERTEX * sx);
    n = mat3(side, up, back) * NORMAL;
#else
    rel = (model_rel * vec4(VERTEX, 1.0)).xyz;
    // Inverse-transpose for rotation times axis scale.
    n = mat3(model_rel) * (NORMAL / max(sx * sx, vec3(1e-12)));
#endif
    v_rel_pos = rel;
    v_normal = n;
    v_uv = UV;
    v_color = COLOR;
    v_origin = INSTANCE_ORIGIN;
    gl_Position = u_view_proj * vec4(rel, 1.0);
}
)";

// The arrays take their sizes from the defines that head() writes, so that text has to come first.
// Light data is packed into the fourth components: u_light_pos_kind.w is below 0.5 for a
// directional light and above 1.5 for a spot, u_light_dir_range.w is the range, and
// u_light_color_att.w the falloff exponent. u_light_spot holds the cosine at the cone's edge and
// the exponent of the fade toward it. Light positions are relative to the camera, like v_rel_pos.
const char* const SPATIAL_FRAGMENT_HEAD = R"(
in vec3 v_rel_pos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_origin;
out vec4 o_color;
uniform vec3 u_camera_pos;
uniform float u_time;
uniform float u_alpha_scissor;
uniform int u_unshaded;
uniform int u_specular_on;
uniform int u_specular_ggx;
uniform int u_fog_on;           // the material lets fog touch it
uniform int u_receive_shadows;
uniform int u_double_sided;

uniform int u_light_count;
uniform int u_light_mask;
uniform vec4 u_light_pos_kind[MAX_LIGHTS];
uniform vec4 u_light_dir_range[MAX_LIGHTS];
uniform vec4 u_light_color_att[MAX_LIGHTS];
uniform vec4 u_light_spot[MAX_LIGHTS];

uniform sampler2DShadow u_shadow_map;
uniform int u_shadow_light;
uniform mat4 u_shadow_matrix[SHADOW_CASCADES];   // camera-relative position to the cascade's tile
uniform vec4 u_shadow_cascade[SHADOW_CASCADES];  // bias (depth units), texel (m)
uniform vec4 u_shadow_params;   // normal bias (m), texel in u, texel in v, max distance (m)

uniform samplerCube u_sky_cube;
uniform samplerCube u_irradiance;  // the sky cube, cosine-convolved
uniform vec3 u_ambient_color;
uniform float u_ambient_energy;
uniform float u_ambient_sky;
uniform vec3 u_ambient_floor;
uniform vec3 u_ambient_fill;
uniform int u_sky_reflections;

uniform int u_fog_enabled;
uniform vec3 u_fog_color;
uniform vec4 u_fog_params;      // begin, end, curve, density
uniform float u_fog_aerial;
)";

// Cascade tiles lie side by side in u: with three of them, s.x = 0.5 gives 0.5 * 3 - 1 = 0.5, the
// middle of tile 1. The shadow pass stops after the scissor test, so cut-out surfaces cast cut-out
// shadows. A light of range 10 and exponent 1 gives half its strength at distance 5. In the GGX
// branch the cosine ndl is already cancelled against the denominator, which is why only 4 * ndv
// remains. Fog needs both switches; begin 10, end 110, curve 1 and density 0.5 mix in a quarter at
// distance 60.
const char* const SPATIAL_FRAGMENT_MAIN = R"(
float shadow_factor(vec3 n, vec3 l) {
    float ndl = clamp(dot(n, l), 0.0, 1.0);
    float sin_nl = sqrt(max(1.0 - ndl * ndl, 0.0));
    vec2 texel_uv = u_shadow_params.yz;
    // The nearest cascade that holds the point with room for the filter.
    for (int c = 0; c < SHADOW_CASCADES; ++c) {
        // Each map texel holds one depth for a slanted patch of the surface,
        // a texel wide; across the filter that patch rises toward the light
        // by up to 2 texels x tan(angle). A fixed bias cannot cover that at
        // a low sun, and the surface would shade itself in stripes. Lifting
        // the lookup off the surface by 2 texels x sin(angle), on top of the
        // light's normal bias, keeps it in front of its own patch always.
        float texel_m = u_shadow_cascade[c].y;
        vec3 p = v_rel_pos + n * (u_shadow_params.x * (1.0 - ndl * 0.5) + 2.0 * texel_m * sin_nl);
        vec4 s = u_shadow_matrix[c] * vec4(p, 1.0);
        s.xyz /= s.w;
        vec2 tile = vec2((s.x * float(SHADOW_CASCADES)) - float(c), s.y);
        if (tile.x < 3.0 * texel_uv.y || tile.x > 1.0 - 3.0 * texel_uv.y || tile.y < 3.0 * texel_uv.y ||
            tile.y > 1.0 - 3.0 * texel_uv.y)
            continue;
        if (s.z >= 1.0) return 1.0;
        s.z -= u_shadow_cascade[c].x;
#ifdef SHADOW_ONE_TAP
        // One bilinear comparison: a ramp one texel wide, a ninth of the cost.
        float lit = texture(u_shadow_map, s.xyz);
#else
        // A 3 x 3 tent of bilinear comparisons: the edge of a shadow turns
        // into a soft ramp four texels wide instead of a row of steps.
        float lit = 0.0;
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                float w = float((2 - abs(i)) * (2 - abs(j)));
                lit += w * texture(u_shadow_map, vec3(s.xy + vec2(float(i), float(j)) * texel_uv, s.z));
            }
        lit /= 16.0;
#endif
        // Fade the shadow out toward the edge of its reach.
        float fade = smoothstep(0.8, 1.0, length(v_rel_pos) / max(u_shadow_params.w, 1e-3));
        return mix(lit, 1.0, fade);
    }
    return 1.0;
}

void main() {
    NORMAL = normalize(v_normal);
    FRONT_FACING = gl_FrontFacing;
    if (u_double_sided != 0 && !gl_FrontFacing) NORMAL = -NORMAL;
    UV = v_uv;
    COLOR = v_color;
    TIME = u_time;
    CAMERA_POSITION = u_camera_pos;
    WORLD_POSITION = v_rel_pos + u_camera_pos;
    VIEW_DISTANCE = length(v_rel_pos);
    FRAGCOORD = gl_FragCoord;
    INSTANCE_ORIGIN = v_origin;
#ifdef HAS_FRAGMENT
    fragment();
#endif
#ifdef ALPHA_SCISSOR
    if (ALPHA < u_alpha_scissor) discard;
#endif
#ifdef SHADOW_PASS
    o_color = vec4(1.0);
#else
    vec3 n = normalize(NORMAL);
    vec3 v = VIEW_DISTANCE > 0.0 ? -v_rel_pos / VIEW_DISTANCE : vec3(0.0, 0.0, 1.0);
    vec3 color;
    if (u_unshaded != 0) {
        color = ALBEDO + EMISSION;
    } else {
        vec3 sky_amb = texture(u_irradiance, n).rgb;
        vec3 ambient = max(mix(u_ambient_color, sky_amb, u_ambient_sky) * u_ambient_energy + u_ambient_fill, u_ambient_floor);
        vec3 diffuse = vec3(0.0);
        vec3 spec = vec3(0.0);
        float shininess = exp2(11.0 * (1.0 - clamp(ROUGHNESS, 0.0, 1.0)) + 1.0);
        for (int i = 0; i < u_light_count; ++i) {
            if (((u_light_mask >> i) & 1) == 0) continue;
            vec4 pk = u_light_pos_kind[i];
            vec4 dr = u_light_dir_range[i];
            vec4 ca = u_light_color_att[i];
            vec3 l;
            float att = 1.0;
            if (pk.w < 0.5) {
                l = -dr.xyz;
            } else {
                vec3 d = pk.xyz - v_rel_pos;
                float dist = length(d);
                if (dist >= dr.w) continue;
                l = d / max(dist, 1e-5);
                att = pow(1.0 - dist / dr.w, ca.w);
                if (pk.w > 1.5) {
                    float c = dot(-l, dr.xyz);
                    vec4 sp = u_light_spot[i];
                    att *= pow(clamp((c - sp.x) / max(1.0 - sp.x, 1e-4), 0.0, 1.0), sp.y);
                }
            }
#ifdef HAS_LIGHT
            float ndl = light(n, l, pk.w < 0.5);
#else
            float ndl = max(dot(n, l), 0.0);
#endif
            if (ndl <= 0.0 || att <= 0.0) continue;
            float sh = 1.0;
            if (i == u_shadow_light && u_receive_shadows != 0) sh = shadow_factor(n, l);
            diffuse += ca.rgb * ndl * att * sh;
            if (u_specular_on != 0 && SPECULAR > 0.0) {
                vec3 h = normalize(l + v);
                if (u_specular_ggx != 0) {
                    float r = clamp(ROUGHNESS, 0.02, 1.0);
                    float a2 = r * r * r * r;
                    float ndh = max(dot(n, h), 0.0);
                    float ndv = max(dot(n, v), 1e-3);
                    float q = ndh * ndh * (a2 - 1.0) + 1.0;
                    float d = a2 / (3.14159265 * q * q);
                    float k = (r + 1.0) * (r + 1.0) / 8.0;
                    float g = ndl / (ndl * (1.0 - k) + k) * ndv / (ndv * (1.0 - k) + k);
                    // Reflectance at normal incidence of a dielectric: 4 % at specular 0.5.
                    float f0 = 0.08 * SPECULAR;
                    float f = f0 + (1.0 - f0) * pow(1.0 - max(dot(h, v), 0.0), 5.0);
                    spec += ca.rgb * (d * g * f / (4.0 * ndv)) * att * sh;
                } else {
                    float s = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) / 25.13;
                    spec += ca.rgb * s * ndl * att * sh * SPECULAR * 0.25;
                }
            }
        }
        // The sky mirrored by the surface: sharp on a smooth one, the whole
        // half-sky on a rough one, weighted by the split-sum fit of the
        // microfacet reflectance over all directions (Karis's analytic
        // form). A rough dielectric returns a few per cent of the sky this
        // way whatever its colour, which keeps dark shaded faces from black.
        vec3 reflected = vec3(0.0);
        if (SPECULAR > 0.0 || METALLIC > 0.0) {
            float r = clamp(ROUGHNESS, 0.0, 1.0);
            vec3 rd = reflect(-v, n);
            vec3 sky_r = mix(textureLod(u_sky_cube, rd, r * 4.0).rgb, texture(u_irradiance, rd).rgb, smoothstep(0.5, 1.0, r));
            float ndv = clamp(dot(n, v), 0.0, 1.0);
            vec4 r4 = r * vec4(-1.0, -0.0275, -0.572, 0.022) + vec4(1.0, 0.0425, 1.04, -0.04);
            float a004 = min(r4.x * r4.x, exp2(-9.28 * ndv)) * r4.x + r4.y;
            vec2 ab = vec2(-1.04, 1.04) * a004 + r4.zw;
            vec3 f0 = mix(vec3(0.08 * SPECULAR), ALBEDO, METALLIC);
            reflected = mix(u_ambient_color, sky_r, u_ambient_sky) * u_ambient_energy * max(f0 * ab.x + ab.y, vec3(0.0));
            if (u_sky_reflections == 0) reflected = vec3(0.0);
        }
        color = ALBEDO * (1.0 - METALLIC) * (ambient + diffuse) + spec * mix(vec3(1.0), ALBEDO, METALLIC) + reflected +
                EMISSION;
    }
    if (u_fog_enabled != 0 && u_fog_on != 0) {
        float f = clamp((VIEW_DISTANCE - u_fog_params.x) / max(u_fog_params.y - u_fog_params.x, 1e-3), 0.0, 1.0);
        f = clamp(pow(f, u_fog_params.z) * u_fog_params.w, 0.0, 1.0);
        vec3 behind = textureLod(u_sky_cube, -v, 1.0).rgb;
        vec3 fog = mix(u_fog_color, behind, u_fog_aerial);
        color = mix(color, fog, f);
    }
    o_color = vec4(color, ALPHA);
#endif
}
)";

// Goes through the same path as user code, so it may use the built-ins but carries no #version or
// main() of its own. The two defines choose variants at compile time; without HAS_ALBEDO_TEXTURE
// the sampler is never read. Colour, texture and vertex colour multiply in alpha as well: 0.5 from
// the colour and 0.5 from the texture give ALPHA 0.25, which the scissor test then compares.
const char* const STANDARD_CODE = R"(
uniform vec4 albedo_color;
uniform sampler2D albedo_texture;
uniform float roughness;
uniform float metallic;
uniform float specular;
uniform vec3 emission;
void fragment() {
    vec4 c = albedo_color;
#ifdef HAS_ALBEDO_TEXTURE
    c *= texture(albedo_texture, UV);
#endif
#ifdef VERTEX_COLOR_ALBEDO
    c *= COLOR;
#endif
    ALBEDO = c.rgb;
    ALPHA = c.a;
    ROUGHNESS = roughness;
    METALLIC = metallic;
    SPECULAR = specular;
    EMISSION = emission;
}
)";

// Covers the screen with one triangle and no vertex buffer, drawn as three vertices. IDs 0, 1 and
// 2 give v_uv (0,0), (2,0) and (0,2), hence corners (-1,-1), (3,-1) and (-1,3). The parts outside
// the view are clipped, and v_uv runs from 0 to 1 over what is left. A single triangle has no
// diagonal seam through the picture.
const char* const FULLSCREEN_VERTEX = R"(#version 330 core
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Has its own #version line, so nothing may be put in front of it. The closing #line directive
// makes compiler messages count from the first line of the user's code. COLOR starts black, which
// is what a sky() that writes nothing shows.
const char* const SKY_HEAD = R"(#version 330 core
in vec2 v_uv;
out vec4 o_color;
uniform vec3 u_right;    // scaled by the half-width of the view at distance 1
uniform vec3 u_up;
uniform vec3 u_forward;
uniform float u_time;
uniform vec3 u_light0_dir;
uniform int u_light0_on;
uniform int u_cubemap_pass;
uniform int u_fog_enabled;
uniform vec3 u_fog_color;
uniform float u_fog_sky;
vec3 EYEDIR;
vec3 COLOR = vec3(0.0);
float TIME;
vec3 LIGHT0_DIRECTION;
bool LIGHT0_ENABLED;
bool AT_CUBEMAP_PASS;
vec2 SCREEN_UV;

// Colours written in the code as authored (sRGB) pass through this to join
// the linear light the surface and the sky work in.
vec3 srgb_to_linear(vec3 c) {
    c = max(c, vec3(0.0));
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}
vec4 srgb_to_linear(vec4 c) { return vec4(srgb_to_linear(c.rgb), c.a); }
#line 1
)";

// The view ray is u_forward plus the screen offset along u_right and u_up: the centre of the view
// looks straight along u_forward, the right edge along u_forward + u_right. Fog is mixed in after
// sky() has run, so a u_fog_sky of 0.25 keeps three quarters of the sky's own colour.
const char* const SKY_MAIN = R"(
void main() {
    vec2 ndc = v_uv * 2.0 - 1.0;
    EYEDIR = normalize(u_forward + ndc.x * u_right + ndc.y * u_up);
    TIME = u_time;
    LIGHT0_DIRECTION = u_light0_dir;
    LIGHT0_ENABLED = u_light0_on != 0;
    AT_CUBEMAP_PASS = u_cubemap_pass != 0;
    SCREEN_UV = v_uv;
    sky();
    if (u_fog_enabled != 0) COLOR = mix(COLOR, u_fog_color, clamp(u_fog_sky, 0.0, 1.0));
    o_color = vec4(COLOR, 1.0);
}
)";

// Both halves start from sky_horizon where up is 0, so they meet without a seam. The lower half
// negates up because pow is undefined for a negative base. A curve below 1 leaves the horizon
// colour sooner: with sky_curve 0.5, a height of 0.25 is already halfway to sky_top.
const char* const GRADIENT_SKY = R"(
uniform vec3 sky_top;
uniform vec3 sky_horizon;
uniform vec3 sky_bottom;
uniform float sky_curve;
void sky() {
    float up = EYEDIR.y;
    if (up >= 0.0) COLOR = mix(sky_horizon, sky_top, pow(up, sky_curve));
    else COLOR = mix(sky_horizon, sky_bottom, pow(-up, sky_curve));
}
)";

// One texel of the irradiance cube: the light a surface facing n receives
// from the whole sky over its hemisphere, cosine-weighted and divided by pi,
// so a sky of one even colour gives that colour back. Rings of equal share
// in sin^2 of the angle from n make each sample count the same.
const char* const IRRADIANCE = R"(#version 330 core
in vec2 v_uv;
out vec4 o_color;
uniform samplerCube u_sky;
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec3 u_forward;
void main() {
    vec2 ndc = v_uv * 2.0 - 1.0;
    vec3 n = normalize(u_forward + ndc.x * u_right + ndc.y * u_up);
    vec3 t = abs(n.y) < 0.99 ? normalize(cross(vec3(0.0, 1.0, 0.0), n)) : vec3(1.0, 0.0, 0.0);
    vec3 b = cross(n, t);
    const int RINGS = 8;
    const int SEGMENTS = 16;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < RINGS; ++i) {
        float u = (float(i) + 0.5) / float(RINGS);
        float sin_t = sqrt(u);
        float cos_t = sqrt(1.0 - u);
        for (int j = 0; j < SEGMENTS; ++j) {
            float phi = (float(j) + 0.5 * float(i & 1)) * (6.28318531 / float(SEGMENTS));
            vec3 d = (t * cos(phi) + b * sin(phi)) * sin_t + n * cos_t;
            sum += textureLod(u_sky, d, 2.0).rgb;
        }
    }
    o_color = vec4(sum / float(RINGS * SEGMENTS), 1.0);
}
)";

// Takes positions in pixels with y pointing down, while clip space has y pointing up, hence the
// negated ndc.y. On an 800 x 600 screen the pixel (0, 0) lands at (-1, 1), the top left corner.
// v_screen_uv is flipped to match GL's bottom-left texture origin, so the same corner reads (0,
// 1).
const char* const CANVAS_VERTEX = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_screen_uv;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    vec2 ndc = a_pos / u_screen * 2.0 - 1.0;
    v_screen_uv = vec2(a_pos.x / u_screen.x, 1.0 - a_pos.y / u_screen.y);
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// The #version line has to stay first and end in a newline, because canvas_fragment() inserts its
// define right after it. TEXTURE is the sampler itself, so user code can sample it again at other
// coordinates.
const char* const CANVAS_HEAD = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in vec2 v_screen_uv;
out vec4 o_color;
uniform sampler2D TEXTURE;
uniform float u_time;
vec4 COLOR;
vec2 UV;
vec2 SCREEN_UV;
float TIME;
#line 1
)";

// COLOR already holds the texture times the vertex colour when fragment() starts, so user code can
// adjust that result or replace it. Without HAS_FRAGMENT the same text is the plain textured draw.
const char* const CANVAS_MAIN = R"(
void main() {
    UV = v_uv;
    SCREEN_UV = v_screen_uv;
    TIME = u_time;
    COLOR = texture(TEXTURE, v_uv) * v_color;
#ifdef HAS_FRAGMENT
    fragment();
#endif
    o_color = COLOR;
}
)";

// The threshold is taken off each channel by itself, and u_bloom lets a share of the whole picture
// through, dark parts included. With threshold 1 and bloom 0.1 a channel of 1.5 gives 0.5 + 0.15 =
// 0.65, and one of 0.5 gives 0.05.
const char* const GLOW_BRIGHT = R"(#version 330 core
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_src;
uniform float u_threshold;
uniform float u_bloom;
void main() {
    vec3 c = texture(u_src, v_uv).rgb;
    o_color = vec4(max(c - vec3(u_threshold), vec3(0.0)) + c * u_bloom, 1.0);
}
)";

// Blurs along one direction per run; a horizontal run followed by a vertical one gives the
// two-dimensional blur with 9 + 9 reads instead of 81. The centre weight plus twice the other four
// comes to 1, so brightness is kept. Changing one weight means rebalancing the rest.
const char* const BLUR = R"(#version 330 core
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_src;
uniform vec2 u_step;  // one texel along the blur direction
void main() {
    const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec3 c = texture(u_src, v_uv).rgb * w[0];
    for (int i = 1; i < 5; ++i) {
        c += texture(u_src, v_uv + u_step * float(i)).rgb * w[i];
        c += texture(u_src, v_uv - u_step * float(i)).rgb * w[i];
    }
    o_color = vec4(c, 1.0);
}
)";

// The order of the steps matters: glow is added to linear light before exposure and tone mapping,
// so it is compressed along with the scene. Dividing by aces(white) makes an input equal to
// u_white come out as exactly 1. With contrast 2 an encoded value of 0.25 becomes 0.5 * 0.5^2 =
// 0.125 and 0.75 becomes 0.875, while 0.5 stays put. Saturation 0 leaves only the luma.
const char* const FINAL = R"(#version 330 core
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_scene;
uniform sampler2D u_glow0;
uniform sampler2D u_glow1;
uniform int u_glow_on;
uniform float u_glow_intensity;
uniform float u_exposure;
uniform float u_white;
uniform int u_aces;
uniform int u_adjust_on;
uniform vec3 u_adjust;  // brightness, contrast, saturation
vec3 aces(vec3 x) {
    return (x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14);
}
vec3 linear_to_srgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
void main() {
    vec3 c = texture(u_scene, v_uv).rgb;
    if (u_glow_on != 0) c += (texture(u_glow0, v_uv).rgb + texture(u_glow1, v_uv).rgb) * 0.5 * u_glow_intensity;
    c = max(c * u_exposure, vec3(0.0));
    if (u_aces != 0) {
        float w = max(u_white, 1e-3);
        c = aces(c) / aces(vec3(w));
    }
    // The scene is linear light; the screen and the canvas drawn over it
    // are sRGB. Adjustments work on the encoded image, as they are judged by eye.
    c = linear_to_srgb(c);
    if (u_adjust_on != 0) {
        c *= u_adjust.x;
        // Contrast is the slope at mid-grey; black and white stay where they
        // are. A straight line through mid-grey would clip the darkest few
        // per cent of the range to pure black, which is where shade lives.
        vec3 lo = 0.5 * pow(clamp(2.0 * c, 0.0, 1.0), vec3(u_adjust.y));
        vec3 hi = 1.0 - 0.5 * pow(clamp(2.0 * (1.0 - c), 0.0, 1.0), vec3(u_adjust.y));
        c = mix(lo, hi, step(vec3(0.5), c));
        float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
        c = mix(vec3(luma), c, u_adjust.z);
    }
    o_color = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Starts a surface shader. #version must be the first line of the GLSL, and the defines follow at
// once so that the #if tests in the later pieces see them.
std::string head(const std::string& defines) {
    // The array sizes come from the C++ constants, so shader arrays and the code that includes
    // these constants cannot drift apart.
    return "#version 330 core\n#define MAX_LIGHTS " + std::to_string(MAX_FRAME_LIGHTS) + "\n#define SHADOW_CASCADES " +
           std::to_string(SHADOW_CASCADES) + "\n" + defines;
}

}  // namespace

// Joins the vertex stage. fragment() is taken out because it may use things this stage lacks, such
// as dFdx, while helper functions in the user code remain. The main() calls vertex() only when
// defines contains HAS_VERTEX; nothing here adds it.
std::string GlShaderSources::spatial_vertex(const std::string& user_code, const std::string& defines) {
    return head(defines) + SPATIAL_VERTEX_HEAD + SPATIAL_BUILTINS + "#line 1\n" + strip_function(user_code, "fragment") +
           SPATIAL_VERTEX_MAIN;
}

// The counterpart of spatial_vertex(): both need the same user code and matching defines to form
// one program. HAS_FRAGMENT and HAS_LIGHT must come in through defines for fragment() and light()
// to be called.
std::string GlShaderSources::spatial_fragment(const std::string& user_code, const std::string& defines) {
    return head(defines) + SPATIAL_FRAGMENT_HEAD + SPATIAL_BUILTINS + "#line 1\n" + strip_function(user_code, "vertex") +
           SPATIAL_FRAGMENT_MAIN;
}

// Like the getters below, builds its string on the first call and returns a reference that stays
// valid until the program ends.
const std::string& GlShaderSources::standard_material_code() {
    static const std::string s = STANDARD_CODE;
    return s;
}

// Goes with the fragment shaders here that read only v_uv: sky, irradiance, glow, blur and final.
const std::string& GlShaderSources::fullscreen_vertex() {
    static const std::string s = FULLSCREEN_VERTEX;
    return s;
}

// The user code must define sky(), since SKY_MAIN calls it without a test.
std::string GlShaderSources::sky_fragment(const std::string& user_code) { return SKY_HEAD + user_code + SKY_MAIN; }

// Not a whole shader: pass it to sky_fragment() as the user code.
const std::string& GlShaderSources::gradient_sky_code() {
    static const std::string s = GRADIENT_SKY;
    return s;
}

// Takes 8 x 16 = 128 samples per texel, the first ring at sin = sqrt(0.5 / 8) = 0.25. It reads mip
// level 2 of the sky cube, so the cube's mip levels have to be filled before this pass runs.
const std::string& GlShaderSources::irradiance_fragment() {
    static const std::string s = IRRADIANCE;
    return s;
}

// Its three outputs are the inputs that CANVAS_HEAD declares, so change the two together.
const std::string& GlShaderSources::canvas_vertex() {
    static const std::string s = CANVAS_VERTEX;
    return s;
}

// Takes no defines: unlike the surface stages, it works out from the code itself whether there is
// a function to call.
std::string GlShaderSources::canvas_fragment(const std::string& user_code) {
    // Empty code does not contain the word, so it gives the plain textured draw.
    const bool has = user_code.find("fragment") != std::string::npos;
    // The define goes after the #version line, which must stay first, and ahead of the #ifdef in
    // CANVAS_MAIN that tests it. Being above the #line directive, it does not shift the line
    // numbers reported for user code.
    return std::string(CANVAS_HEAD).insert(std::string(CANVAS_HEAD).find('\n') + 1, has ? "#define HAS_FRAGMENT\n" : "") +
           user_code + CANVAS_MAIN;
}

// Picks out the light that blur_fragment() then spreads.
const std::string& GlShaderSources::glow_bright_fragment() {
    static const std::string s = GLOW_BRIGHT;
    return s;
}

// Run it with u_step along one axis, then again on that result along the other.
const std::string& GlShaderSources::blur_fragment() {
    static const std::string s = BLUR;
    return s;
}

// Its output is sRGB-encoded, so the target must not encode it a second time.
const std::string& GlShaderSources::final_fragment() {
    static const std::string s = FINAL;
    return s;
}

}  // namespace engine
