#pragma once
// The OpenGL 3.3 core renderer: shadow map, HDR scene at the render scale
// (reversed-Z with a float depth buffer where clip control exists, else the
// view range split into several depth passes), sky, glow, tone mapping and
// adjustments, then the canvas at full window resolution.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/frame_packet.h"
#include "engine/render/gl/gl_canvas.h"
#include "engine/render/gl/gl_compiler_idle.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_render_target.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl/gl_shader_sources.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_material.h"

namespace engine {

class GlRenderer final : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;

    bool has_gpu() const override { return true; }
    void render(Node* root, glm::ivec2 window_size) override;
    Image read_frame() override;
    // Whether reversed-Z is in use (clip control present and not forced off).
    bool reversed_z() const { return _clip_control && !settings.force_split_depth; }
    const FramePacket& last_packet() const { return _packet; }

private:
    struct Pass {
        glm::dmat4 view_proj{1.0};
        bool shadow = false;
        uint64_t serial = 0;
    };
    struct ProgramEntry {
        std::weak_ptr<const Shader> owner;  // empty for the standard material
        // Null: failed, use the fallback. Shared by the entries of shaders
        // with the same code and variant: a build costs the driver megabytes.
        std::shared_ptr<GlProgram> program;
        bool tried = false;
    };
    struct ProgramChoice {
        GlProgram* program = nullptr;
        bool fallback = false;  // the material's own program failed
    };

    void update_sky_cube(const Environment& env);
    void draw_sky(const Environment& env, const glm::dmat3& cam_rot, double tan_half_y, double aspect, bool cubemap_pass);
    void render_shadow_map(double aspect);
    void draw_scene(const Environment& env, int width, int height);
    void draw_items(const std::vector<DrawItem>& items, const Pass& pass, double near_m, double far_m);
    void draw_item(const DrawItem& item, const Pass& pass);
    void post_process(const Environment& env, glm::ivec2 window_size);

    ProgramChoice program_for(const Material* material, bool shadow_pass);
    // A working build of the same code and variant for another live shader.
    std::shared_ptr<GlProgram> built_program_of(const Shader& shader, uint32_t bits) const;
    GlProgram* sky_program(const Environment& env);
    void set_pass_uniforms(GlProgram& p, const Pass& pass);
    void apply_state(const RenderState& s, bool shadow_pass);
    void draw_fullscreen();

    GlResources _res;
    std::unique_ptr<GlCanvas> _canvas;
    FramePacket _packet;
    std::shared_ptr<StandardMaterial> _default_material = std::make_shared<StandardMaterial>();
    std::shared_ptr<StandardMaterial> _fallback_material;
    using ProgramKey = std::pair<const Shader*, uint32_t>;  // no shader: the standard material
    std::map<ProgramKey, ProgramEntry> _programs;
    std::map<const Shader*, ProgramEntry> _sky_programs;
    GlProgram _gradient_sky, _bright, _blur, _final, _irradiance;
    GlRenderTarget _scene, _shadow, _glow_a, _glow_b, _glow_c, _glow_d;
    GLuint _sky_cube = 0, _irradiance_cube = 0, _sky_fbo = 0;
    GLuint _empty_vao = 0;
    bool _clip_control = false;
    uint64_t _builds = 0;  // programs this renderer compiled (the canvas counts its own)
    GlCompilerIdle _compiler_idle;
    bool _can_release_compiler = false;
    bool _reversed = false;  // this frame
    bool _shadow_ready = false;
    int _shadow_light = -1;
    glm::mat4 _shadow_matrices[SHADOW_CASCADES]{};
    glm::vec4 _shadow_cascades[SHADOW_CASCADES]{};  // bias (depth units), texel (m)
    glm::vec4 _shadow_params{0};  // normal bias (m), texel in u, texel in v, reach (m)
    std::vector<const DrawItem*> _cascade_casters;
    uint64_t _pass_serial = 0;
    GlProgram* _bound_program = nullptr;
    const Material* _bound_material = nullptr;
    uint64_t _bound_serial = 0;
    float _time = 0;
    double _start_seconds = 0;
    double _last_frame_seconds = -1;
    const Environment* _env = nullptr;
    int _gl_errors_reported = 0;
};

}  // namespace engine
