/*
 * Keeps the sky material, the sun and moon lights and the ambient light in step with the sun's
 * direction, the weather and the night. build comes first, since it makes the material that the
 * other methods write to. After that, update and update_moon each compute the lighting from the
 * current state and copy it to their light. The night look is chosen apart from this and stays
 * until set_night is called again.
 */
#include "sky/sky.h"

#include <glm/mat3x3.hpp>

#include "engine/render/environment.h"
#include "engine/render/light_3d.h"
#include "engine/render/shader_material.h"
#include "planet/planet_profile.h"
#include "sky/sky_shader.h"

namespace {

glm::vec3 f3(const glm::dvec3& v) { return glm::vec3(v); }

}  // namespace

void Sky::build(engine::Environment& env) {
    _mat = std::make_shared<engine::ShaderMaterial>(
        std::make_shared<engine::Shader>(engine::ShaderMode::Sky, std::string(SkyShader::code())));
    _mat->set_color("day_top", f3(day_top));
    _mat->set_color("day_horizon", f3(day_horizon));
    _mat->set_param("cloud_cover", 0.5f);
    env.sky_material = _mat;
    env.background = engine::BackgroundMode::Sky;
    // Must follow the material's creation, as set_night writes nothing without one. It also puts
    // the sky at night 0 of planet 0, so the real night has to be set after build.
    set_night(0, 0);
}

void Sky::apply_profile(const PlanetProfile& p) {
    // Before build the profile is dropped whole: not even the two day colours are kept for later.
    if (!_mat) return;
    day_top = p.sky_top;
    day_horizon = p.sky_horizon;
    _mat->set_color("day_top", f3(day_top));
    _mat->set_color("day_horizon", f3(day_horizon));
    _mat->set_param("cloud_cover", float(p.clouds));
    apply_weather(p);
}

void Sky::update(engine::DirectionalLight3D* light, engine::Environment* env, const glm::dvec3& up, bool space) {
    // Without a sun light nothing is updated, including the environment and the shader values.
    if (!light) return;
    SkyLightInput in;
    in.sun_dir = sun_dir;
    in.up = up;
    in.storm = storm;
    in.flash = flash;
    in.space = space;
    _light = SkyLighting::compute(in);
    // A directional light shines the same way everywhere, so its basis alone matters and the
    // position can stay at zero.
    light->position = glm::vec3(0.0f);
    light->basis = glm::mat3(_light.sun_basis);
    light->energy = float(_light.sun_energy);
    light->color = f3(_light.sun_color);
    if (env) {
        env->ambient_energy = float(_light.ambient_energy);
        env->ambient_color = f3(_light.ambient_color);
        env->ambient_sky_contribution = float(_light.ambient_sky_share);
        env->ambient_fill = f3(_light.fill);
        env->fog_light_color = f3(_light.fog_color);
    }
    // The lights and the environment are already set here, so they work even when no sky material
    // was built.
    if (!_mat) return;
    _mat->set_param("day_amount", float(_light.day_amount));
    _mat->set_param("dusk_amount", float(_light.dusk_amount));
    _mat->set_param("space_amount", float(_light.space_amount));
    _mat->set_param("planet_up", f3(up));
    _mat->set_param("storm", float(storm));
    _mat->set_param("flash", float(_light.shader_flash));
    _mat->set_param("cloud_cover", 0.0f);
}

// Works out the lighting again from the same state, leaving the flash at its default.
void Sky::update_moon(engine::DirectionalLight3D* moon, const glm::dvec3& up, bool space) {
    if (!moon) return;
    SkyLightInput in;
    in.sun_dir = sun_dir;
    in.up = up;
    in.storm = storm;
    in.space = space;
    const SkyLightValues v = SkyLighting::compute(in);
    moon->position = glm::vec3(0.0f);
    moon->basis = glm::mat3(v.moon_basis);
    moon->energy = float(v.moon_energy);
    moon->visible = v.moon_visible;
    // Only the moon's values are copied, so the sun's results from update stay in _light. A later
    // update replaces the whole of it, moon included.
    _light.moon_basis = v.moon_basis;
    _light.moon_energy = v.moon_energy;
    _light.moon_visible = v.moon_visible;
}

void Sky::set_night(int64_t night, int64_t planet) {
    _night = night;
    _night_planet = planet;
    // The night and planet numbers are kept even without a material, but the look itself is not
    // chosen then.
    if (!_mat) return;
    night_look = NightLook::choose(night, planet);
    _write_night();
}

// Expects the material to exist; set_night checks this before calling.
void Sky::_write_night() {
    const NightLook& n = night_look;
    _mat->set_param("band_n", f3(n.band_n));
    _mat->set_param("milky_amp", float(n.milky_amp));
    _mat->set_color("milky_a", f3(n.milky_a));
    _mat->set_color("milky_b", f3(n.milky_b));
    _mat->set_param("dust_amt", float(n.dust_amt));
    for (int k = 0; k < 2; ++k) {
        // The two sets of values share their names apart from the number, giving "neb0_dir" and
        // "neb1_dir" for the first of them. These must match the shader's own names.
        const std::string p = "neb" + std::to_string(k) + "_";
        _mat->set_param(p + "dir", f3(n.neb_dir[k]));
        _mat->set_color(p + "col", f3(n.neb_col[k]));
        _mat->set_param(p + "amp", float(n.neb_amp[k]));
        _mat->set_param(p + "size", float(n.neb_size[k]));
    }
    _mat->set_param("star_mul", float(n.star_mul));
    _mat->set_color("night_top", f3(n.night_top));
    _mat->set_color("night_horizon", f3(n.night_horizon));
    _mat->set_param("aurora", float(n.aurora));
    _mat->set_color("aurora_low", f3(n.aurora_low));
    _mat->set_color("aurora_high", f3(n.aurora_high));
    _mat->set_param("aurora_seed", float(n.aurora_seed));
    _mat->set_param("meteor_rate", float(n.meteor_rate));
    _mat->set_param("meteor_seed", float(n.meteor_seed));
}
