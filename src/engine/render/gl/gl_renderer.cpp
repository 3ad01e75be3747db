/*
 * Draws a frame from a node tree in fixed stages, each feeding the next. A packet of lights and
 * draw items is collected, the sky goes into a small cube and an irradiance cube, the shadow
 * cascades are filled, and the scene is drawn offscreen with all of these before tone mapping
 * takes it to the window and the canvas goes on top. Materials reach GL through cached program
 * variants, with a magenta fallback for shaders that cannot be used. Each scene or shadow pass has
 * a serial number that shows whether uniforms are still current. The stages share GL state, so
 * their order matters.
 */
#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <set>
#include <chrono>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/color_space.h"
#include "engine/render/gl/gl_shader_sources.h"
#include "engine/render/gl/gl_uniforms.h"
#include "engine/render/shadow_cascades.h"

namespace engine {

namespace {

// A 32 texel face gives six mip levels, from 32 down to 1.
constexpr int SKY_CUBE_SIZE = 32;
// Irradiance changes slowly with the normal: a few texels a face hold it.
constexpr int IRRADIANCE_SIZE = 8;
// Units 0 to 3 hold the textures shared by a whole scene pass; material textures start at 4, so
// changing material does not displace the sky or shadow maps. GL starts sampler uniforms at 0, so
// a 2D sampler nobody sets reads the white texture.
constexpr GLint UNIT_WHITE = 0, UNIT_SKY = 1, UNIT_SHADOW = 2, UNIT_IRRADIANCE = 3, UNIT_FIRST_MATERIAL = 4;
// Largest far/near ratio one depth pass takes when the view range is split.
constexpr double SPLIT_RATIO = 2000.0;
static_assert(SHADOW_CASCADES == SHADOW_CASCADE_COUNT, "the shader's cascades are the shadow map's");

// A steady clock, so setting the system time cannot make a frame time jump or go negative. Only
// the difference of two readings means anything.
double now_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Projection for one depth range; needs 0 < n < f. The plain form has clip depths from -1 to 1,
// while the reversed form is right only while glClipControl is set to zero-to-one, as draw_scene()
// does around its passes.
glm::dmat4 perspective(double fov_y_rad, double aspect, double n, double f, bool reversed) {
    if (!reversed) return glm::perspective(fov_y_rad, aspect, n, f);
    // Near maps to depth 1 and far to 0 with a [0, 1] clip range: float depth
    // then keeps its precision where perspective squeezes it most.
    const double t = 1.0 / std::tan(fov_y_rad * 0.5);
    glm::dmat4 p(0.0);
    p[0][0] = t / aspect;
    p[1][1] = t;
    // Clip z is (n * z + n * f) / (f - n) and w is -z. With n = 1 and f = 101, a point at z = -1
    // gets 100 / 100 = 1 over w = 1, so depth 1; at z = -101 the sum is 0, so depth 0.
    p[2][2] = n / (f - n);
    p[2][3] = -1.0;
    p[3][2] = n * f / (f - n);
    return p;
}

// The camera's position is taken off in double before the cast to float. At x = 10,000,000.25 a
// float holds only whole units, but with the camera at 10,000,000 the difference 0.25 survives.
// View matrices here therefore carry rotation only.
glm::mat4 rel_model(const glm::dmat4& world, const glm::dvec3& cam) {
    glm::dmat4 m = world;
    m[3] = glm::dvec4(glm::dvec3(world[3]) - cam, 1.0);
    return glm::mat4(m);
}

void uniform_mat4(GLint loc, const glm::mat4& m) {
    if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
}


// Video memory in use, where the driver offers the query that tells both the
// total and the free part (in kibibytes); 0 elsewhere (Mesa's software
// renderer, for one).
int64_t video_memory_in_use() {
    // Asked once, as a context's extensions do not change while it lives.
    static const bool nvx = epoxy_has_gl_extension("GL_NVX_gpu_memory_info");
    if (!nvx) return 0;
    GLint total = 0, free_kb = 0;
    glGetIntegerv(0x9048, &total);    // GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX
    glGetIntegerv(0x9049, &free_kb);  // GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX
    // Widened before the multiplication: 4,000,000 KiB in use is already more bytes than a 32-bit
    // int holds.
    return int64_t(std::max(total - free_kb, 0)) * 1024;
}
}  // namespace

// Needs a current GL context. Only the programs that do not depend on a scene material are built
// here; the others are built by program_for() and sky_program() at first use.
GlRenderer::GlRenderer() {
    // Reversed depth needs the clip range 0 to 1, which only glClipControl can set. With the usual
    // -1 to 1 range, the mapping to window depth would throw away the precision near 0.
    _clip_control = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    _canvas = std::make_unique<GlCanvas>(_res);
    // Unshaded magenta, so an object whose shader cannot be used stays visible whatever the lights
    // do.
    _fallback_material = std::make_shared<StandardMaterial>();
    _fallback_material->state.unshaded = true;
    _fallback_material->albedo_color = {1.0f, 0.0f, 1.0f, 1.0f};
    const std::string& fs = GlShaderSources::fullscreen_vertex();
    _gradient_sky.build(fs, GlShaderSources::sky_fragment(GlShaderSources::gradient_sky_code()), "gradient sky");
    _bright.build(fs, GlShaderSources::glow_bright_fragment(), "glow threshold");
    _blur.build(fs, GlShaderSources::blur_fragment(), "blur");
    _final.build(fs, GlShaderSources::final_fragment(), "tone map");
    // The core profile refuses to draw without a bound vertex array, even when no attribute is
    // read.
    glGenVertexArrays(1, &_empty_vao);
    glGenTextures(1, &_sky_cube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, _sky_cube);
    for (int f = 0; f < 6; ++f)
        glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), 0, GL_RGBA16F, SKY_CUBE_SIZE, SKY_CUBE_SIZE, 0, GL_RGBA,
                     GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    // Filters across the edges between faces; on cubes this small the seams would show otherwise.
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    // The mipmapped filter needs all levels to exist, so they are allocated here, before the first
    // sky is drawn.
    glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    glGenTextures(1, &_irradiance_cube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, _irradiance_cube);
    for (int f = 0; f < 6; ++f)
        glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), 0, GL_RGBA16F, IRRADIANCE_SIZE, IRRADIANCE_SIZE, 0,
                     GL_RGBA, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    // Only level 0 is ever given storage for this cube.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, 0);
    _irradiance.build(fs, GlShaderSources::irradiance_fragment(), "sky irradiance");
    // Only the count's changes matter to the compiler's idle timer. The canvas keeps its own
    // count, which render() adds.
    _builds += 5;  // the four above and the irradiance one
    // Asking for the compiler's release needs GL 4.1 or the ES 2 extension.
    _can_release_compiler = epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility");
    glGenFramebuffers(1, &_sky_fbo);
    _start_seconds = now_seconds();
    log_info(strf("[render] GL renderer, depth: %s", _clip_control ? "reversed-Z float" : "split passes"));
}

// Deleting GL objects needs their context, so the renderer has to go before the context does.
GlRenderer::~GlRenderer() {
    _programs.clear();
    _sky_programs.clear();
    glDeleteFramebuffers(1, &_sky_fbo);
    glDeleteTextures(1, &_sky_cube);
    glDeleteTextures(1, &_irradiance_cube);
    glDeleteVertexArrays(1, &_empty_vao);
}

// One triangle of three vertices without attributes. The caller has already set the program, its
// uniforms, the target, the viewport and the blend state. It counts as a draw call and a primitive
// in the stats.
void GlRenderer::draw_fullscreen() {
    glBindVertexArray(_empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.draw_calls;
    ++_stats.primitives;
}

// Picks the program variant for a material and builds it at first use. The material's settings
// become bits, and the shader object with the bits is the cache key. When the result is marked as
// fallback, the caller must also take state and parameters from the fallback material; the program
// is null only when even that one failed to build.
GlRenderer::ProgramChoice GlRenderer::program_for(const Material* material, bool shadow_pass) {
    if (!material) material = _default_material.get();
    const RenderState& st = material->state;
    // The variant bits; the defines are spelled out only when a program is built.
    enum : uint32_t { SHADOW = 1, SCISSOR = 2, BILLBOARD = 4, FIXED_Y = 8, TEXTURE = 16, VCOLOR = 32, VERTEX = 64, FRAGMENT = 128, LIGHT = 256, ONE_TAP = 512 };
    uint32_t bits = 0;
    // Soft shadows matter only where the map is read, so shadow pass variants are not split by
    // that setting.
    if (shadow_pass) bits |= SHADOW;
    else if (!settings.soft_shadows) bits |= ONE_TAP;
    if (st.transparency == Transparency::AlphaScissor) bits |= SCISSOR;
    if (st.billboard == BillboardMode::Enabled) bits |= BILLBOARD;
    if (st.billboard == BillboardMode::FixedY) bits |= FIXED_Y;
    const std::string* code = nullptr;
    std::shared_ptr<const Shader> owner;
    if (const auto* sm = dynamic_cast<const StandardMaterial*>(material)) {
        if (sm->albedo_texture) bits |= TEXTURE;
        if (sm->vertex_color_as_albedo) bits |= VCOLOR;
        // The owner stays null here, so all standard materials with the same bits share one
        // program, whatever their colours or textures are.
        bits |= FRAGMENT;
        code = &GlShaderSources::standard_material_code();
    } else if (const auto* shm = dynamic_cast<const ShaderMaterial*>(material)) {
        owner = shm->shader();
        // A sky or canvas shader, or none at all, cannot draw a mesh. The recursion ends there:
        // the fallback is a StandardMaterial and takes the branch above.
        if (!owner || owner->mode() != ShaderMode::Spatial) return {program_for(_fallback_material.get(), shadow_pass).program, true};
        if (owner->has_vertex()) bits |= VERTEX;
        if (owner->has_fragment()) bits |= FRAGMENT;
        if (owner->has_light()) bits |= LIGHT;
        code = &owner->code();
    } else {
        return {program_for(_fallback_material.get(), shadow_pass).program, true};
    }
    ProgramEntry& e = _programs[ProgramKey{owner.get(), bits}];
    // A shader's address can be reused after it is freed, so the key alone proves nothing: the
    // weak owner must still lock to this very shader. Without a shader, the tried flag says
    // whether a build was attempted.
    const bool build = owner ? e.owner.lock() != owner : !e.tried;
    if (build) {
        std::string defines;
        if (bits & SHADOW) defines += "#define SHADOW_PASS\n";
        if (bits & SCISSOR) defines += "#define ALPHA_SCISSOR\n";
        if (bits & BILLBOARD) defines += "#define BILLBOARD\n";
        if (bits & FIXED_Y) defines += "#define BILLBOARD_FIXED_Y\n";
        if (bits & TEXTURE) defines += "#define HAS_ALBEDO_TEXTURE\n";
        if (bits & VCOLOR) defines += "#define VERTEX_COLOR_ALBEDO\n";
        if (bits & VERTEX) defines += "#define HAS_VERTEX\n";
        if (bits & FRAGMENT) defines += "#define HAS_FRAGMENT\n";
        if (bits & LIGHT) defines += "#define HAS_LIGHT\n";
        if (bits & ONE_TAP) defines += "#define SHADOW_ONE_TAP\n";
        // Recorded before the build, so a shader that fails is not compiled and logged again at
        // each draw.
        e.owner = owner;
        e.tried = true;
        // Shader objects with equal code and bits share one program, which is why entries hold it
        // by shared pointer. Only a real compile raises the build count.
        e.program = owner ? built_program_of(*owner, bits) : nullptr;
        if (!e.program) {
            ++_builds;
            e.program = std::make_shared<GlProgram>();
            const std::string vs = GlShaderSources::spatial_vertex(*code, defines);
            const std::string fs = GlShaderSources::spatial_fragment(*code, defines);
            if (!e.program->build(vs, fs, owner ? "shader material" : "standard material")) {
                e.program.reset();
                if (owner) log_warn("[render] drawing the shader material unshaded instead");
            }
        }
    }
    if (e.program) return {e.program.get(), false};
    // Stops the recursion when the fallback itself has no program; draw_item() then skips the
    // item.
    if (material == _fallback_material.get()) return {nullptr, true};
    return {program_for(_fallback_material.get(), shadow_pass).program, true};
}

std::shared_ptr<GlProgram> GlRenderer::built_program_of(const Shader& shader, uint32_t bits) const {
    // Parts that make a shader object per use (one a plant family, one a
    // weather) would otherwise build the same code once for each.
    for (const auto& [key, e] : _programs) {
        // The entry being filled is in the map too, already with its new owner but perhaps still
        // with the program of a freed shader at the same address. Leaving out its key keeps that
        // old program from being returned.
        if (key.second != bits || key.first == &shader || !e.program) continue;
        // Code can be compared only while the other shader lives; an expired entry is passed over
        // until render() erases it.
        const std::shared_ptr<const Shader> other = e.owner.lock();
        if (other && other->code() == shader.code()) return e.program;
    }
    return nullptr;
}

// Gives the gradient program when the environment has no sky shader or its build failed, so the
// result is never null. It can still be invalid, which draw_sky() checks.
GlProgram* GlRenderer::sky_program(const Environment& env) {
    const auto& mat = env.sky_material;
    if (!mat || !mat->shader() || mat->shader()->mode() != ShaderMode::Sky) return &_gradient_sky;
    const std::shared_ptr<Shader>& sh = mat->shader();
    ProgramEntry& e = _sky_programs[sh.get()];
    // The same ownership test as in program_for(): a new shader at an old address is rebuilt, and
    // a failed one is not retried.
    if (e.owner.lock() != sh) {
        e.owner = sh;
        ++_builds;
        e.program = std::make_unique<GlProgram>();
        if (!e.program->build(GlShaderSources::fullscreen_vertex(), GlShaderSources::sky_fragment(sh->code()), "sky"))
            e.program.reset();
    }
    return e.program ? e.program.get() : &_gradient_sky;
}

// Fills the bound target with the sky, for the window's view or for one cube face. It ends with
// depth test, depth writes, culling and blending off, so whoever draws next has to set what it
// needs.
void GlRenderer::draw_sky(const Environment& env, const glm::dmat3& cam_rot, double tan_half_y, double aspect,
                          bool cubemap_pass) {
    GlProgram* p = sky_program(env);
    if (!p->valid()) return;
    glUseProgram(p->id());
    // Right and up are scaled to reach from the image's centre to its edges at distance 1 along
    // forward. With a 90 degree field of view and aspect 2, tan_half_y is 1, so right has length 2
    // and up length 1.
    const glm::vec3 right = glm::vec3(cam_rot[0] * (tan_half_y * aspect));
    const glm::vec3 up = glm::vec3(cam_rot[1] * tan_half_y);
    const glm::vec3 fwd = glm::vec3(-cam_rot[2]);
    glUniform3fv(p->location("u_right"), 1, glm::value_ptr(right));
    glUniform3fv(p->location("u_up"), 1, glm::value_ptr(up));
    glUniform3fv(p->location("u_forward"), 1, glm::value_ptr(fwd));
    glUniform1f(p->location("u_time"), _time);
    // The first directional light gives the direction, negated to point towards the light. Without
    // one the direction is straight up and u_light0_on is 0.
    glm::vec3 l0(0, 1, 0);
    bool l0_on = false;
    for (const FrameLight& l : _packet.lights)
        if (l.kind == FrameLight::Kind::Directional) {
            l0 = -l.direction;
            l0_on = true;
            break;
        }
    glUniform3fv(p->location("u_light0_dir"), 1, glm::value_ptr(l0));
    glUniform1i(p->location("u_light0_on"), l0_on ? 1 : 0);
    glUniform1i(p->location("u_cubemap_pass"), cubemap_pass ? 1 : 0);
    const bool fog = env.fog_enabled && env.fog_sky_affect > 0.0f;
    glUniform1i(p->location("u_fog_enabled"), fog ? 1 : 0);
    const glm::vec3 fc = ColorSpace::srgb_to_linear(env.fog_light_color) * env.fog_light_energy;
    glUniform3fv(p->location("u_fog_color"), 1, glm::value_ptr(fc));
    // Density counts up to 1 at most, so 0.5 of sky affect with a density of 2 still gives 0.5.
    glUniform1f(p->location("u_fog_sky"), env.fog_sky_affect * std::min(env.fog_density, 1.0f));
    if (p == &_gradient_sky) {
        const SkyGradient& g = env.sky_gradient;
        const glm::vec3 top = ColorSpace::srgb_to_linear(g.top), horizon = ColorSpace::srgb_to_linear(g.horizon),
                        bottom = ColorSpace::srgb_to_linear(g.bottom);
        glUniform3fv(p->location("sky_top"), 1, glm::value_ptr(top));
        glUniform3fv(p->location("sky_horizon"), 1, glm::value_ptr(horizon));
        glUniform3fv(p->location("sky_bottom"), 1, glm::value_ptr(bottom));
        glUniform1f(p->location("sky_curve"), g.curve);
    } else {
        // Counted from the first material unit, which leaves the shared textures below it alone.
        int unit = UNIT_FIRST_MATERIAL;
        set_material_params(*p, *env.sky_material, _res, unit, true);
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const float bg = std::max(env.background_energy, 0.0f);
    if (!cubemap_pass && bg < 1.0f) {
        // The drawn background only: the sky cube keeps the light it gives.
        glEnable(GL_BLEND);
        glBlendColor(bg, bg, bg, 1.0f);
        // The source is multiplied by the constant and the old pixel dropped: an energy of 0.25
        // leaves a quarter of the sky's colour. From 1 upwards the sky is drawn as it is.
        glBlendFunc(GL_CONSTANT_COLOR, GL_ZERO);
    } else {
        glDisable(GL_BLEND);
    }
    draw_fullscreen();
    glDisable(GL_BLEND);
}

void GlRenderer::update_sky_cube(const Environment& env) {
    // A small cube of the sky around the viewer: mipmapped, it is the ambient
    // light by normal and the colour the fog takes behind a surface.
    glBindFramebuffer(GL_FRAMEBUFFER, _sky_fbo);
    glViewport(0, 0, SKY_CUBE_SIZE, SKY_CUBE_SIZE);
    // Face bases (right, up, back) as GL's cube map convention wants them.
    static const glm::dvec3 faces[6][3] = {
        {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    };
    for (int f = 0; f < 6; ++f) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), _sky_cube, 0);
        if (env.background == BackgroundMode::Sky) {
            // A half-angle tangent of 1 and aspect 1 give each face its 90 degree view, so the six
            // together cover all directions. The basis takes the camera rotation's place: for the
            // first face back is -X, so it looks along +X.
            draw_sky(env, glm::dmat3(faces[f][0], faces[f][1], faces[f][2]), 1.0, 1.0, true);
        } else {
            // Without a drawn sky the faces take the clear colour, so ambient light and fog still
            // match the background.
            const glm::vec3 cc = ColorSpace::srgb_to_linear(env.clear_color);
            glClearColor(cc.r, cc.g, cc.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, _sky_cube);
    // The levels are made from level 0, so this has to wait until all six faces are drawn.
    glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    // Ambient light is what a surface gets from its whole half of the sky,
    // not the patch of sky straight along its normal: a face turned up under
    // a deep blue zenith still sees the bright horizon around it.
    if (!_irradiance.valid()) return;
    glViewport(0, 0, IRRADIANCE_SIZE, IRRADIANCE_SIZE);
    glUseProgram(_irradiance.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, _sky_cube);
    // A sampler object left on the unit would override the cube's own mipmap filter.
    glBindSampler(0, 0);
    glUniform1i(_irradiance.location("u_sky"), 0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    for (int f = 0; f < 6; ++f) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f),
                               _irradiance_cube, 0);
        // The same bases as for the sky faces, so a direction finds matching texels in both cubes.
        const glm::vec3 right(faces[f][0]), up(faces[f][1]), fwd(-faces[f][2]);
        glUniform3fv(_irradiance.location("u_right"), 1, glm::value_ptr(right));
        glUniform3fv(_irradiance.location("u_up"), 1, glm::value_ptr(up));
        glUniform3fv(_irradiance.location("u_forward"), 1, glm::value_ptr(fwd));
        // Not counted in the stats: they count what the scene draws.
        glBindVertexArray(_empty_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
}

// Sets culling, depth and blending outright, switching off what the material does not use, so
// nothing carries over from the material drawn before.
void GlRenderer::apply_state(const RenderState& s, bool shadow_pass) {
    if (s.cull == CullMode::Disabled) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    if (s.depth_test) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    // Shadow casters write depth even when their material does not, as depth is all the shadow map
    // stores.
    glDepthMask(s.depth_write || shadow_pass ? GL_TRUE : GL_FALSE);
    if (!shadow_pass && s.transparency == Transparency::AlphaBlend) {
        glEnable(GL_BLEND);
        // Add leaves the background at full strength and adds the source times its alpha; the
        // other mode fades the background by the same alpha.
        if (s.blend == BlendMode::Add) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

// Sets the uniforms that stay the same for all draws of a pass. They are kept in the program
// object, so once per program and pass is enough, and the serial stored in the program tells
// whether it was done.
void GlRenderer::set_pass_uniforms(GlProgram& p, const Pass& pass) {
    if (p.pass_serial == pass.serial) return;
    p.pass_serial = pass.serial;
    const FrameCamera& cam = _packet.camera;
    const glm::vec3 cam_pos(cam.position);
    glUniform3fv(p.location("u_camera_pos"), 1, glm::value_ptr(cam_pos));
    uniform_mat4(p.location("u_view_proj"), glm::mat4(pass.view_proj));
    // The camera's own axes, in the shadow pass too, although view_proj is then the light's.
    const glm::mat3 basis(cam.rotation);
    glUniformMatrix3fv(p.location("u_cam_basis"), 1, GL_FALSE, glm::value_ptr(basis));
    glUniform1f(p.location("u_time"), _time);
    // A shadow pass uses no lights, fog or ambient light, so the rest is left alone.
    if (pass.shadow) return;
    const Environment& env = *_env;
    const int n = std::min(int(_packet.lights.size()), MAX_FRAME_LIGHTS);
    glUniform1i(p.location("u_light_count"), n);
    glm::vec4 pk[MAX_FRAME_LIGHTS], dr[MAX_FRAME_LIGHTS], ca[MAX_FRAME_LIGHTS], sp[MAX_FRAME_LIGHTS];
    for (int i = 0; i < n; ++i) {
        const FrameLight& l = _packet.lights[size_t(i)];
        const float kind = l.kind == FrameLight::Kind::Directional ? 0.0f : l.kind == FrameLight::Kind::Omni ? 1.0f : 2.0f;
        // Positions are relative to the camera, like the model matrices, and subtracted before
        // narrowing to float. The fourth number is the kind: 0 directional, 1 omni, 2 for the
        // rest.
        pk[i] = glm::vec4(glm::vec3(l.position - cam.position), kind);
        dr[i] = glm::vec4(l.direction, l.range);
        // The floor keeps the attenuation above zero.
        ca[i] = glm::vec4(l.color * l.energy, std::max(l.attenuation, 0.01f));
        sp[i] = glm::vec4(l.spot_cos, l.spot_attenuation, 0, 0);
    }
    if (n > 0) {
        glUniform4fv(p.location("u_light_pos_kind"), n, glm::value_ptr(pk[0]));
        glUniform4fv(p.location("u_light_dir_range"), n, glm::value_ptr(dr[0]));
        glUniform4fv(p.location("u_light_color_att"), n, glm::value_ptr(ca[0]));
        glUniform4fv(p.location("u_light_spot"), n, glm::value_ptr(sp[0]));
    }
    // An index into the light arrays above, or -1 when no shadow map was drawn this frame.
    glUniform1i(p.location("u_shadow_light"), _shadow_ready ? _shadow_light : -1);
    glUniformMatrix4fv(p.location("u_shadow_matrix[0]"), SHADOW_CASCADES, GL_FALSE, glm::value_ptr(_shadow_matrices[0]));
    glUniform4fv(p.location("u_shadow_cascade[0]"), SHADOW_CASCADES, glm::value_ptr(_shadow_cascades[0]));
    glUniform4fv(p.location("u_shadow_params"), 1, glm::value_ptr(_shadow_params));
    glUniform1i(p.location("u_shadow_map"), UNIT_SHADOW);
    glUniform1i(p.location("u_sky_cube"), UNIT_SKY);
    glUniform1i(p.location("u_irradiance"), UNIT_IRRADIANCE);
    const glm::vec3 amb = ColorSpace::srgb_to_linear(env.ambient_color);
    glUniform3fv(p.location("u_ambient_color"), 1, glm::value_ptr(amb));
    glUniform1f(p.location("u_ambient_energy"), env.ambient_energy);
    glUniform1f(p.location("u_ambient_sky"), std::clamp(env.ambient_sky_contribution, 0.0f, 1.0f));
    glUniform3fv(p.location("u_ambient_floor"), 1, glm::value_ptr(env.ambient_floor));
    glUniform3fv(p.location("u_ambient_fill"), 1, glm::value_ptr(env.ambient_fill));
    glUniform1i(p.location("u_sky_reflections"), env.sky_reflections ? 1 : 0);
    glUniform1i(p.location("u_fog_enabled"), env.fog_enabled ? 1 : 0);
    const glm::vec3 fc = ColorSpace::srgb_to_linear(env.fog_light_color) * env.fog_light_energy;
    glUniform3fv(p.location("u_fog_color"), 1, glm::value_ptr(fc));
    // The curve is kept at 0.01 or more.
    glUniform4f(p.location("u_fog_params"), env.fog_begin, env.fog_end, std::max(env.fog_curve, 0.01f), env.fog_density);
    glUniform1f(p.location("u_fog_aerial"), std::clamp(env.fog_aerial_perspective, 0.0f, 1.0f));
}

// Draws one surface, as instances, as a selection of mesh parts or whole. Items with no program,
// no instances, no such surface in a plain mesh or no indices left are skipped without touching
// the draw counts.
void GlRenderer::draw_item(const DrawItem& item, const Pass& pass) {
    const Material* mat = item.material ? item.material.get() : _default_material.get();
    const ProgramChoice choice = program_for(mat, pass.shadow);
    GlProgram* p = choice.program;
    if (!p) return;
    // A material whose shader failed draws with the fallback's look.
    if (choice.fallback) mat = _fallback_material.get();
    // Draws come sorted by material: a run of one material sets its program,
    // state and parameters once.
    const bool same = p == _bound_program && mat == _bound_material && pass.serial == _bound_serial;
    if (!same) {
        // The serial belongs to the test because the sky and the post-processing bind other
        // programs between passes; a new pass always sets everything again, even for the same
        // material.
        _bound_program = p;
        _bound_material = mat;
        _bound_serial = pass.serial;
        glUseProgram(p->id());
        set_pass_uniforms(*p, pass);
        const RenderState& st = mat->state;
        apply_state(st, pass.shadow);
        glUniform1f(p->location("u_alpha_scissor"), st.alpha_scissor);
        glUniform1i(p->location("u_unshaded"), st.unshaded ? 1 : 0);
        glUniform1i(p->location("u_fog_on"), st.fog ? 1 : 0);
        glUniform1i(p->location("u_receive_shadows"), st.receive_shadows ? 1 : 0);
        glUniform1i(p->location("u_double_sided"), st.cull == CullMode::Disabled ? 1 : 0);
        glUniform1i(p->location("u_specular_ggx"), st.specular_model == SpecularModel::SchlickGgx ? 1 : 0);
        int unit = UNIT_FIRST_MATERIAL;
        if (const auto* sm = dynamic_cast<const StandardMaterial*>(mat)) {
            // Colours are authored in sRGB while lighting works on linear values.
            const glm::vec4 albedo = ColorSpace::srgb_to_linear(sm->albedo_color);
            glUniform4fv(p->location("albedo_color"), 1, glm::value_ptr(albedo));
            glUniform1f(p->location("roughness"), sm->roughness);
            glUniform1f(p->location("metallic"), sm->metallic);
            glUniform1f(p->location("specular"), sm->specular);
            const glm::vec3 em = ColorSpace::srgb_to_linear(sm->emission) * sm->emission_energy;
            glUniform3fv(p->location("emission"), 1, glm::value_ptr(em));
            glUniform1i(p->location("u_specular_on"), st.specular && !st.unshaded ? 1 : 0);
            if (sm->albedo_texture) {
                glActiveTexture(GLenum(GL_TEXTURE0 + unit));
                glBindTexture(GL_TEXTURE_2D, _res.texture(sm->albedo_texture, true));
                // The sampler object overrides the texture's own parameters on this unit, so two
                // materials can filter one texture differently. render() unbinds it at the end of
                // the frame.
                glBindSampler(GLuint(unit), _res.sampler(sm->filter, true, sm->albedo_texture->options().mipmaps));
                glUniform1i(p->location("albedo_texture"), unit);
            }
        } else if (const auto* shm = dynamic_cast<const ShaderMaterial*>(mat)) {
            glUniform1i(p->location("u_specular_on"), st.specular ? 1 : 0);
            set_material_params(*p, *shm, _res, unit, true);
        }
    }
    // Set for every item, outside the shortcut above, because items that share a material still
    // differ in place and light mask.
    uniform_mat4(p->location("u_model_rel"), rel_model(item.world, _packet.camera.position));
    glUniform1i(p->location("u_light_mask"), int(item.light_mask));
    if (item.multimesh) {
        GLsizei count = 0;
        const GLuint vao = _res.instanced_vao(item.multimesh, item.mesh, item.surface, &count);
        if (!vao || count == 0) return;
        const GlSurface& s = _res.mesh(item.mesh).surfaces[size_t(item.surface)];
        glUniform1i(p->location("u_instanced"), 1);
        glBindVertexArray(vao);
        // The vertex array also holds the index buffer, so the null pointer means offset 0 in that
        // buffer.
        if (s.indexed) glDrawElementsInstanced(s.mode, s.count, GL_UNSIGNED_INT, nullptr, count);
        else glDrawArraysInstanced(s.mode, 0, s.count, count);
        ++_stats.draw_calls;
        if (pass.shadow) ++_stats.shadow_draws;
        // A triangle surface of 36 indices drawn 10 times adds 36 / 3 * 10 = 120.
        _stats.primitives += int64_t(s.count / (s.mode == GL_LINES ? 2 : 3)) * count;
    } else {
        const GlMesh& gm = _res.mesh(item.mesh);
        if (size_t(item.surface) >= gm.surfaces.size()) return;
        const GlSurface& s = gm.surfaces[size_t(item.surface)];
        if (s.count == 0) return;
        glUniform1i(p->location("u_instanced"), 0);
        glBindVertexArray(s.vao);
        // Attribute 7 reads as ones wherever the vertex array does not enable it. The value
        // belongs to the context, not to the vertex array, so it is set again here.
        glVertexAttrib4f(7, 1, 1, 1, 1);
        const std::vector<MeshPart>& parts = item.mesh->surface(item.surface).parts;
        if (s.indexed && !parts.empty()) {
            // The culled pieces' runs, issued as one draw.
            GLsizei counts[MAX_MESH_PARTS];
            const void* starts[MAX_MESH_PARTS];
            GLsizei runs = 0;
            int64_t indices = 0;
            for (size_t k = 0; k < parts.size() && k < size_t(MAX_MESH_PARTS); ++k) {
                // Bit k of the mask keeps part k. With parts of 36, 24 and 12 indices starting at
                // 0, 36 and 60, a mask of 5 gives counts 36 and 12, starts at bytes 0 and 240, and
                // 48 / 3 = 16 triangles.
                if (!(item.part_mask & (1u << k)) || parts[k].index_count == 0) continue;
                counts[runs] = GLsizei(parts[k].index_count);
                // GL takes byte offsets into the index buffer here, passed as pointers, so the
                // index is multiplied by four.
                starts[runs] = reinterpret_cast<const void*>(size_t(parts[k].first_index) * sizeof(uint32_t));
                indices += parts[k].index_count;
                ++runs;
            }
            if (runs == 0) return;
            glMultiDrawElements(s.mode, counts, GL_UNSIGNED_INT, starts, runs);
            _stats.primitives += indices / (s.mode == GL_LINES ? 2 : 3);
        } else {
            if (s.indexed) glDrawElements(s.mode, s.count, GL_UNSIGNED_INT, nullptr);
            else glDrawArrays(s.mode, 0, s.count);
            _stats.primitives += int64_t(s.count / (s.mode == GL_LINES ? 2 : 3));
        }
        ++_stats.draw_calls;
        if (pass.shadow) ++_stats.shadow_draws;
    }
}

// Draws a list in its given order. In a view pass it leaves out items that are not in view or lie
// wholly outside this depth range.
void GlRenderer::draw_items(const std::vector<DrawItem>& items, const Pass& pass, double near_m, double far_m) {
    for (const DrawItem& item : items) {
        if (!pass.shadow) {
            if (!item.in_view) continue;
            // The item's sphere is tested against the range: for 10 to 100, an item at depth 105
            // with radius 10 starts at 95 and is drawn. One that spans a boundary is drawn, and
            // counted, in both passes.
            if (item.view_depth + item.radius < near_m || item.view_depth - item.radius > far_m) continue;
        }
        draw_item(item, pass);
        if (!pass.shadow) ++_stats.instances;
    }
}

// Fills one depth tile per cascade and the matrices that set_pass_uniforms() hands to the scene's
// programs, so it has to run before draw_scene().
void GlRenderer::render_shadow_map(double aspect) {
    // Cleared first, so each early return below leaves the scene drawn without shadows and not
    // with last frame's map.
    _shadow_ready = false;
    _shadow_light = -1;
    // One light gets the map. If several have the flag, the last one within the limit is taken;
    // the limit keeps the index inside the uniform arrays.
    for (size_t i = 0; i < _packet.lights.size() && int(i) < MAX_FRAME_LIGHTS; ++i)
        if (_packet.lights[i].shadow) _shadow_light = int(i);
    if (_shadow_light < 0) return;
    const FrameLight& l = _packet.lights[size_t(_shadow_light)];
    const int size = std::clamp(settings.shadow_map_size, 256, 4096);
    // The cascades sit side by side in one depth texture.
    if (!_shadow.ensure(size * SHADOW_CASCADES, size, 0, true, true)) return;
    // Light space: looks along the light; x and y span the map.
    const ShadowCascades cascades = ShadowCascades::of(_packet.camera, l, aspect, size);
    const double reach = cascades.reach;
    const glm::dmat3& to_light = cascades.to_light;
    const glm::dmat4 light_view = glm::dmat4(to_light);
    // Casters anywhere along the light still cast: depth is clamped, and the
    // range only has to keep the depths of the slice itself apart.
    const double depth = 4.0 * reach;
    _shadow.bind();
    glDepthMask(GL_TRUE);  // a clear obeys the depth mask
    glClearDepth(1.0);
    // Clears all cascades at once, which works because the scissor test is still off.
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LEQUAL);
    // Casters in front of or behind the depth range are flattened onto its ends instead of being
    // clipped away.
    glEnable(GL_DEPTH_CLAMP);
    glEnable(GL_SCISSOR_TEST);
    for (int c = 0; c < SHADOW_CASCADES; ++c) {
        const ShadowCascade& k = cascades.cascades[size_t(c)];
        const double texel = k.texel;
        const glm::dvec3& centre = k.centre;
        // Draws come relative to the camera.
        const glm::dvec3 rel = centre - to_light * _packet.camera.position;
        // Light space looks down -z, so distances are negated z and the range is centred on the
        // cascade. With rel.z = -10 and depth 200 it runs from -90 to 110.
        const glm::dmat4 ortho = glm::ortho(rel.x - k.radius, rel.x + k.radius, rel.y - k.radius,
                                            rel.y + k.radius, -rel.z - depth * 0.5, -rel.z + depth * 0.5);
        Pass pass;
        pass.shadow = true;
        pass.view_proj = ortho * light_view;
        // A serial for each cascade, as view_proj differs and programs must take it up again.
        pass.serial = ++_pass_serial;
        // Clip space to this cascade's third of the texture.
        const double n = double(SHADOW_CASCADES);
        // Scales clip space by half and shifts it into 0 to 1, with x squeezed into tile c. With
        // three cascades and c = 1, x from -1 to 1 lands on 1/3 to 2/3. Depth is shifted as well
        // because clip depth still runs from -1 to 1 here.
        const glm::dmat4 to_tile(0.5 / n, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0.5, 0, (0.5 + c) / n, 0.5, 0.5, 1);
        _shadow_matrices[c] = glm::mat4(to_tile * pass.view_proj);
        // The bias is divided by the length of the depth range to become a stored depth: 0.1 with
        // a reach of 50 is 0.1 / 200 = 0.0005.
        _shadow_cascades[c] = glm::vec4(float(l.shadow_bias / depth), float(texel), 0.0f, 0.0f);
        glViewport(c * size, 0, size, size);
        // Keeps everything drawn for this cascade out of the neighbouring tiles.
        glScissor(c * size, 0, size, size);
        // Only casters over this cascade's square, seen along the light.
        _cascade_casters.clear();
        for (const DrawItem& item : _packet.shadow_casters)
            if (cascades.holds(c, item)) _cascade_casters.push_back(&item);
        // The pointers lead into the packet's caster list, which must not change during this loop.
        for (const DrawItem* item : _cascade_casters) draw_item(*item, pass);
    }
    // Left on, the scissor would cut the following scene down to the last tile.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_CLAMP);
    // The middle two are the size of one texel in texture coordinates: for 1024 texel tiles and
    // three cascades, 1/3072 across and 1/1024 down.
    _shadow_params = glm::vec4(l.shadow_normal_bias, 1.0f / float(size * SHADOW_CASCADES), 1.0f / float(size), float(reach));
    _shadow_ready = true;
}

// Draws the sky and then the meshes into the offscreen target, opaque before transparent in each
// depth range. Needs the sky cubes and the shadow result of the same frame.
void GlRenderer::draw_scene(const Environment& env, int width, int height) {
    const FrameCamera& cam = _packet.camera;
    _scene.bind();
    const glm::vec3 clear = ColorSpace::srgb_to_linear(env.clear_color);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Without a camera the frame is the clear colour alone; post-processing and the canvas still
    // run.
    if (!cam.valid) return;
    const double aspect = double(width) / double(std::max(height, 1));
    const double fov = glm::radians(double(cam.fov_y_degrees));
    // Drawn first and without depth, so all the geometry simply covers it.
    if (env.background == BackgroundMode::Sky) draw_sky(env, cam.rotation, std::tan(fov * 0.5), aspect, false);

    glActiveTexture(GL_TEXTURE0 + UNIT_WHITE);
    glBindTexture(GL_TEXTURE_2D, _res.white_texture());
    glActiveTexture(GL_TEXTURE0 + UNIT_SKY);
    glBindTexture(GL_TEXTURE_CUBE_MAP, _sky_cube);
    glActiveTexture(GL_TEXTURE0 + UNIT_IRRADIANCE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, _irradiance_cube);
    glActiveTexture(GL_TEXTURE0 + UNIT_SHADOW);
    glBindTexture(GL_TEXTURE_2D, _shadow_ready ? _shadow.depth() : 0);

    // Depth passes, far to near. Reversed-Z covers the whole range in one.
    std::vector<std::pair<double, double>> ranges;
    const double n = cam.near_m, f = cam.far_m;
    if (_reversed) {
        ranges.emplace_back(n, f);
    } else {
        // The fewest ranges whose far/near ratio stays within SPLIT_RATIO. For 0.1 to 10,000,000
        // the ratio is 100,000,000, log gives 2.42 and so 3 passes, each spanning a factor of
        // about 464: from 21,544, from 46.4 and from 0.1.
        const int passes = std::max(1, int(std::ceil(std::log(f / n) / std::log(SPLIT_RATIO))));
        const double step = std::pow(f / n, 1.0 / passes);
        // The farthest range ends at exactly f, so rounding in pow cannot cut off what lies at the
        // far plane.
        for (int i = passes - 1; i >= 0; --i) ranges.emplace_back(n * std::pow(step, i), i == passes - 1 ? f : n * std::pow(step, i + 1));
    }
    // Set only around the scene passes: the shadow matrices count on the default clip range.
    if (_reversed) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    // The transpose of a rotation is its inverse. There is no translation, as models are already
    // relative to the camera.
    const glm::dmat4 view = glm::dmat4(glm::transpose(cam.rotation));
    for (const auto& [pn, pf] : ranges) {
        // A clear obeys the depth mask, which the sky or the previous range's last material may
        // have left off.
        glDepthMask(GL_TRUE);
        glClearDepth(_reversed ? 0.0 : 1.0);
        // Each nearer range starts with empty depth and paints over the farther ones, as depths of
        // two ranges cannot be compared. Reversed depth has its far end at 0, hence the other
        // clear value and comparison.
        glClear(GL_DEPTH_BUFFER_BIT);
        glDepthFunc(_reversed ? GL_GEQUAL : GL_LEQUAL);
        Pass pass;
        pass.view_proj = perspective(fov, aspect, pn, pf, _reversed) * view;
        pass.serial = ++_pass_serial;
        draw_items(_packet.opaque, pass, pn, pf);
        // Inside the range loop, so that far transparent items are covered by the opaque ones of
        // nearer ranges.
        draw_items(_packet.transparent, pass, pn, pf);
    }
    // Back to GL's defaults, before the next stages and the next frame's shadow pass.
    if (_reversed) glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Builds the glow from the scene's bright parts when it is on, then tone maps scene and glow into
// the window's framebuffer. The scene may differ in size from the window; its linear filter does
// the scaling.
void GlRenderer::post_process(const Environment& env, glm::ivec2 window_size) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const bool glow = env.glow_enabled && env.glow_intensity > 0.0f;
    if (glow) {
        // A 1920x1080 scene gives 960x540 and 480x270; the floor of 1 keeps tiny windows valid.
        const int w2 = std::max(1, _scene.width() / 2), h2 = std::max(1, _scene.height() / 2);
        const int w4 = std::max(1, w2 / 2), h4 = std::max(1, h2 / 2);
        // All four come before the first bind(), since a remade target ends with the window's
        // framebuffer bound and its own texture on the active unit.
        _glow_a.ensure(w2, h2, GL_RGBA16F, false);
        _glow_b.ensure(w2, h2, GL_RGBA16F, false);
        _glow_c.ensure(w4, h4, GL_RGBA16F, false);
        _glow_d.ensure(w4, h4, GL_RGBA16F, false);
        _glow_a.bind();
        glUseProgram(_bright.id());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _scene.colour());
        glUniform1i(_bright.location("u_src"), 0);
        glUniform1f(_bright.location("u_threshold"), env.glow_hdr_threshold);
        glUniform1f(_bright.location("u_bloom"), env.glow_bloom);
        draw_fullscreen();
        glUseProgram(_blur.id());
        glUniform1i(_blur.location("u_src"), 0);
        // Blurs across into tmp and then down into dst. A texture cannot be read while it is drawn
        // into, so tmp must differ from both others, while src and dst may be the same. The step
        // is one texel of the texture being read.
        auto blur = [&](GlRenderTarget& src, GlRenderTarget& tmp, GlRenderTarget& dst) {
            tmp.bind();
            glBindTexture(GL_TEXTURE_2D, src.colour());
            glUniform2f(_blur.location("u_step"), 1.0f / float(src.width()), 0.0f);
            draw_fullscreen();
            dst.bind();
            glBindTexture(GL_TEXTURE_2D, tmp.colour());
            glUniform2f(_blur.location("u_step"), 0.0f, 1.0f / float(tmp.height()));
            draw_fullscreen();
        };
        // Has to come first: the wider blur below starts from this result.
        blur(_glow_a, _glow_b, _glow_a);
        blur(_glow_a, _glow_c, _glow_d);  // wider: the quarter-size level
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window_size.x, window_size.y);
    glUseProgram(_final.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _scene.colour());
    glActiveTexture(GL_TEXTURE1);
    // With glow off the glow targets may never have been made, so the white texture fills the
    // units and u_glow_on tells the shader.
    glBindTexture(GL_TEXTURE_2D, glow ? _glow_a.colour() : _res.white_texture());
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, glow ? _glow_d.colour() : _res.white_texture());
    glUniform1i(_final.location("u_scene"), 0);
    glUniform1i(_final.location("u_glow0"), 1);
    glUniform1i(_final.location("u_glow1"), 2);
    glUniform1i(_final.location("u_glow_on"), glow ? 1 : 0);
    glUniform1f(_final.location("u_glow_intensity"), env.glow_intensity);
    glUniform1f(_final.location("u_exposure"), env.exposure);
    glUniform1f(_final.location("u_white"), env.white);
    glUniform1i(_final.location("u_aces"), env.tonemap_aces ? 1 : 0);
    glUniform1i(_final.location("u_adjust_on"), env.adjustments_enabled ? 1 : 0);
    glUniform3f(_final.location("u_adjust"), env.brightness, env.contrast, env.saturation);
    draw_fullscreen();
    glActiveTexture(GL_TEXTURE0);
}

// Draws one frame into the window's back buffer; swapping is left to the caller. The scene is
// collected once, and the stages then work from the packet.
void GlRenderer::render(Node* root, glm::ivec2 window_size) {
    const double t0 = now_seconds();
    _stats = RenderStats{};
    _stats.process_ms = _process_ms;
    _stats.physics_ms = _physics_ms;
    _stats.video_memory_bytes = video_memory_in_use();
    // The first frame has no earlier one to measure from, so its time stays at the default.
    if (_last_frame_seconds >= 0) _stats.frame_ms = (t0 - _last_frame_seconds) * 1000.0;
    _last_frame_seconds = t0;
    // A fixed time makes animated shaders repeat exactly from run to run.
    _time = float(settings.fixed_time ? *settings.fixed_time : t0 - _start_seconds);
    // A minimised window can report a size of 0, which would break the aspect ratio and the
    // targets.
    window_size = glm::max(window_size, glm::ivec2(1));
    const float scale = std::clamp(settings.render_scale, 0.1f, 2.0f);
    // A window width of 1920 at scale 0.5 gives a 960 wide scene. The canvas and the final pass
    // keep the full window size.
    const int w = std::max(1, int(std::lround(float(window_size.x) * scale)));
    const int h = std::max(1, int(std::lround(float(window_size.y) * scale)));
    _packet = collect_frame(root, {w, h},
                            {std::min(settings.max_lights, MAX_FRAME_LIGHTS), settings.small_radius, settings.small_range});
    _packet.window_size = window_size;
    _stats.nodes = _packet.nodes_visited;
    _stats.lights = int64_t(_packet.lights.size());
    Environment neutral;
    neutral.tonemap_aces = false;
    neutral.clear_color = settings.default_clear_color;
    const Environment& env = _packet.environment ? *_packet.environment : neutral;
    // May point at the local object above, so it is reset to null before this function returns.
    _env = &env;
    // Read once, so the projection, clear value and comparison agree through the whole frame.
    _reversed = reversed_z();

    _scene.ensure(w, h, GL_RGBA16F, true);
    // The scene samples the sky cubes and the shadow map, so both are brought up to date before
    // it.
    update_sky_cube(env);
    render_shadow_map(double(w) / double(h));
    draw_scene(env, w, h);
    post_process(env, window_size);
    _canvas->draw(_packet.canvas, window_size, _time, _stats);

    // Sampler objects override a texture's own filter, so none may stay behind for the next
    // frame's passes.
    for (GLuint u = 0; u < 16; ++u) glBindSampler(u, 0);
    glUseProgram(0);
    _res.prune();
    // Programs of shaders that no longer exist.
    std::erase_if(_programs, [](const auto& kv) { return kv.first.first && kv.second.owner.expired(); });
    // Sky entries always have a shader, so expiry alone decides. Above, the key test is needed as
    // well: standard materials have an empty owner, which also counts as expired.
    std::erase_if(_sky_programs, [](const auto& kv) { return kv.second.owner.expired(); });
    // Entries can share a program through built_program_of(), so distinct programs are counted,
    // not entries.
    std::set<const GlProgram*> programs;
    for (const auto& [key, e] : _programs)
        if (e.program) programs.insert(e.program.get());
    _stats.material_programs = int64_t(programs.size());
    _canvas->prune();
    // should_release() stands first so that it sees the build count in every frame, even where the
    // driver cannot release the compiler.
    if (_compiler_idle.should_release(t0, _builds + _canvas->builds()) && _can_release_compiler) glReleaseShaderCompiler();
    _env = nullptr;
    // A GL error means a bug of ours; say so a few times, not every frame.
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR && _gl_errors_reported < 5) {
        ++_gl_errors_reported;
        log_warn(strf("[render] GL error 0x%x during the frame", err));
    }
    _stats.render_cpu_ms = (now_seconds() - t0) * 1000.0;
}

// Copies the window's pixels as drawn by the last render(). Call it before the buffers are
// swapped, as the back buffer's content is undefined afterwards.
Image GlRenderer::read_frame() {
    const glm::ivec2 s = _packet.window_size;
    if (s.x <= 0 || s.y <= 0) return {};
    std::vector<uint8_t> rows(size_t(s.x) * size_t(s.y) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL_BACK names a buffer of the window's framebuffer, so that one has to be bound first.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    std::vector<uint8_t> flipped(rows.size());
    const size_t stride = size_t(s.x) * 4;
    // GL returns the bottom row first and the image wants the top one: with 3 rows, output row 0
    // comes from row 2 and output row 2 from row 0.
    for (int y = 0; y < s.y; ++y)
        std::copy_n(rows.data() + size_t(s.y - 1 - y) * stride, stride, flipped.data() + size_t(y) * stride);
    return Image::from_rgba8(s.x, s.y, std::move(flipped));
}

}  // namespace engine
