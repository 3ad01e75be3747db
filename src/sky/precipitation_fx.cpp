/*
 * Runs the two particle systems and the mask texture they share. Call build first; after that show
 * applies each frame's precipitation state, and update_mask hands the shader a new height texture
 * when the mask reports a finished rebuild. Both materials sample the same texture, so rain and
 * snow stop at the same roofs.
 */
#include "sky/precipitation_fx.h"

#include "engine/render/cpu_particles_3d.h"
#include "engine/render/image.h"
#include "engine/render/mesh.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"
#include "sky/precipitation_shader.h"

namespace {

struct SystemRow {
    const char* name;
    int amount;
    double life;
    float spread;
    float speed_min, speed_max;
    float fall;
    float damp_min, damp_max;
    float scale_min, scale_max;
    glm::vec3 size;
    glm::vec4 colour;
};

// The values are positional and must keep the field order of SystemRow. Rain is many fast drops in
// a 3 degree spread; snow has half as many flakes, slower, spread over 24 degrees and living 7 s
// instead of 1.6 s.
constexpr SystemRow RAIN = {"Rain", 1400, 1.6, 3.0f, 16.0f, 22.0f, 9.0f, 0.0f, 0.0f, 0.8f, 1.4f,
                            {0.015f, 0.45f, 0.015f}, {0.72f, 0.8f, 0.94f, 0.75f}};
constexpr SystemRow SNOW = {"Snow", 700, 7.0, 24.0f, 1.6f, 3.2f, 0.9f, 0.2f, 0.6f, 0.7f, 1.6f,
                            {0.16f, 0.16f, 0.16f}, {1.0f, 1.0f, 1.0f, 0.9f}};

// mask_ready is left at the shader's default of 0, so drops are drawn everywhere until update_mask
// sets it.
std::shared_ptr<engine::ShaderMaterial> drop_material(const glm::vec4& colour) {
    auto m = std::make_shared<engine::ShaderMaterial>(
        std::make_shared<engine::Shader>(engine::ShaderMode::Spatial, std::string(PrecipitationShader::code())));
    m->state.unshaded = true;
    m->state.cull = engine::CullMode::Disabled;
    m->state.transparency = engine::Transparency::AlphaBlend;
    m->state.depth_write = true;
    m->filter = engine::TextureFilter::Nearest;
    m->repeat = false;
    m->set_color("rain_color", colour);
    m->set_param("mask_world_size", float(RainMask::WORLD));
    return m;
}

// The mesh shares the material passed in, so parameters set on it later reach the drops. The
// system stays hidden and emits nothing until show turns it on.
engine::CpuParticles3D* make_system(engine::Node& parent, const SystemRow& r,
                                    const std::shared_ptr<engine::ShaderMaterial>& mat) {
    auto* p = parent.make_child<engine::CpuParticles3D>(r.name, int64_t(r.amount));
    p->amount = r.amount;
    p->lifetime = r.life;
    p->emission_shape = engine::EmissionShape::Box;
    p->emission_box_extents = {18.0f, 1.0f, 18.0f};
    p->direction = {0.0f, -1.0f, 0.0f};
    p->spread_degrees = r.spread;
    p->initial_velocity_min = r.speed_min;
    p->initial_velocity_max = r.speed_max;
    p->gravity = {0.0f, -r.fall, 0.0f};
    p->damping_min = r.damp_min;
    p->damping_max = r.damp_max;
    p->scale_min = r.scale_min;
    p->scale_max = r.scale_max;
    p->local_coords = false;
    p->visibility_aabb = {{-26, -44, -26}, {26, 44, 26}, true};
    p->cast_shadow = false;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->add_surface(engine::PrimitiveMeshes::box(r.size), mat);
    p->draw_mesh = mesh;
    p->visible = false;
    p->emitting = false;
    return p;
}

}  // namespace

void PrecipitationFx::build(engine::Node& parent) {
    // A second pass would add another pair of systems under the parent.
    if (built()) return;
    _rain_mat = drop_material(RAIN.colour);
    _snow_mat = drop_material(SNOW.colour);
    _rain = make_system(parent, RAIN, _rain_mat);
    _snow = make_system(parent, SNOW, _snow_mat);
}

void PrecipitationFx::show(const PrecipitationState& s) {
    if (!built()) return;
    struct Pair {
        engine::CpuParticles3D* sys;
        bool on;
        double ratio;
    };
    for (const Pair& p : {Pair{_rain, s.rain_on, s.rain_ratio}, Pair{_snow, s.snow_on, s.snow_ratio}}) {
        p.sys->visible = p.on;
        p.sys->emitting = p.on;
        // A system that is off keeps its old ratio and place; both are rewritten once it is on
        // again.
        if (!p.on) continue;
        p.sys->amount_ratio = float(p.ratio);
        p.sys->position = glm::vec3(s.emitter_pos);
        p.sys->basis = glm::mat3(s.emitter_basis);
    }
}

void PrecipitationFx::update_mask(const glm::dvec3& player, const glm::dvec3& up, double delta,
                                  const SkyBlocks& blocks) {
    if (!_mask.step(player, up, delta, blocks)) return;
    const int res = _mask.res();
    engine::Image img(res, res, engine::ImageFormat::RF);
    img.rf_mut() = _mask.texels();
    if (!_mask_tex) {
        engine::TextureOptions o;
        // Heights must not be blended: halfway between a roof at 5 and the open value -10000 lies
        // about -4997, which would let rain through along the roof's edge.
        o.filter = engine::TextureFilter::Nearest;
        o.repeat = false;
        o.srgb = false;
        _mask_tex = std::make_shared<engine::Texture>(std::move(img), o);
    } else {
        _mask_tex->update(std::move(img));
    }
    // The placement belongs to the same rebuild as the texels; with another origin or base radius
    // the heights would be read in the wrong place. Before build the materials are null and are
    // skipped.
    const RainMaskPlacement& m = _mask.finished();
    for (const auto& mat : {_rain_mat, _snow_mat}) {
        if (!mat) continue;
        mat->set_param("rain_mask", _mask_tex);
        mat->set_param("mask_origin", glm::vec3(m.origin));
        mat->set_param("mask_east", glm::vec3(m.east));
        mat->set_param("mask_north", glm::vec3(m.north));
        mat->set_param("mask_world_size", float(RainMask::WORLD));
        mat->set_param("mask_base_radius", float(m.base_radius));
        mat->set_param("mask_ready", 1.0f);
    }
}
