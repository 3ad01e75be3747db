/*
 * Builds and updates what the World looks like: the block atlas with its materials, the
 * environment with sun and moon, and a painted sphere that shows the planet in space mode. The
 * materials share one atlas, and the environment object is kept so that later calls can change it
 * in place. During play, update_lights sets the sun from the player's position and sky_dimmed then
 * scales the lights. A planet change frees the sphere, recolours the sky and repaints the sphere
 * at once only in space mode. Methods that run before the environment or lights exist skip them.
 */
#include "world/world_look.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/render/image.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/shader.h"
#include "planet/geom.h"
#include "planet/rgba_image.h"
#include "planet/vox.h"
#include "world/world.h"
#include "world/world_shaders.h"
#include "world/world_settings.h"

void WorldLook::build_materials(World& /*world*/) {
    const RgbaImage painted = Vox::build_atlas();
    // Nearest filtering keeps the painted texels sharp and is set again on each material that
    // samples the atlas.
    atlas = std::make_shared<engine::Texture>(engine::Image::from_rgba8(painted.width, painted.height, painted.rgba),
                                              engine::TextureOptions{engine::TextureFilter::Nearest, false, true});

    // The two standard materials are fallbacks: the chunk getters return them only when the
    // matching shader material is null.
    solid_material = std::make_shared<engine::StandardMaterial>();
    solid_material->albedo_texture = atlas;
    solid_material->filter = engine::TextureFilter::Nearest;
    solid_material->vertex_color_as_albedo = true;
    solid_material->roughness = 1.0f;
    solid_material->metallic = 0.0f;
    solid_material->state.specular = false;

    water_material = std::make_shared<engine::StandardMaterial>();
    water_material->albedo_texture = atlas;
    water_material->filter = engine::TextureFilter::Nearest;
    water_material->vertex_color_as_albedo = true;
    water_material->albedo_color = glm::vec4(1.0f, 1.0f, 1.0f, 0.68f);
    water_material->state.transparency = engine::Transparency::AlphaBlend;
    // Both sides are drawn, so the water surface is also visible from below.
    water_material->state.cull = engine::CullMode::Disabled;
    water_material->roughness = 0.15f;

    terrain_material = std::make_shared<engine::ShaderMaterial>(
        std::make_shared<engine::Shader>(engine::ShaderMode::Spatial, std::string(WorldShaders::terrain())));
    terrain_material->set_param("atlas", atlas);
    terrain_material->filter = engine::TextureFilter::Nearest;
    terrain_material->state.specular = false;

    water_wave_material = std::make_shared<engine::ShaderMaterial>(
        std::make_shared<engine::Shader>(engine::ShaderMode::Spatial, std::string(WorldShaders::water())));
    water_wave_material->set_param("atlas", atlas);
    water_wave_material->filter = engine::TextureFilter::Nearest;
    water_wave_material->state.transparency = engine::Transparency::AlphaBlend;
    water_wave_material->state.blend = engine::BlendMode::Mix;
    water_wave_material->state.cull = engine::CullMode::Disabled;
    // Depth is written although the surface blends, so water drawn later behind it is hidden
    // instead of blending in a second time.
    water_wave_material->state.depth_write = true;
    water_wave_material->state.specular_model = engine::SpecularModel::SchlickGgx;
}

bool WorldLook::sun_shadows(World& world) {
    // On mobile, shadows stay off whatever the setting says.
    return WorldSettings::flag(world.settings_source(), "shadows", true) && !world.platform().mobile;
}

void WorldLook::set_fog_range(int render_distance) {
    if (!_env) return;
    // Fog starts at 55% and closes at 97% of render_distance * 16, so it scales with the view. A
    // render distance of 10 gives 88 to 155.2.
    _env->fog_begin = float(render_distance * 16 * 0.55);
    _env->fog_end = float(render_distance * 16 * 0.97);
}

void WorldLook::set_brightness(double b) {
    // Values outside 0.6 to 1.6 are clamped, so 2.0 becomes 1.6. Before the environment exists the
    // call has no effect.
    if (_env) _env->brightness = float(std::clamp(b, 0.6, 1.6));
}

void WorldLook::build_environment(World& world) {
    const WorldSettings::Source& settings = world.settings_source();
    // 1. The environment.
    _env = std::make_shared<engine::Environment>();
    engine::Environment& e = *_env;
    e.background = engine::BackgroundMode::Sky;
    e.sky_material = std::make_shared<engine::ShaderMaterial>(
        std::make_shared<engine::Shader>(engine::ShaderMode::Sky, std::string(WorldShaders::sky())));
    e.sky_material->set_color("sky_top", glm::vec3(world.profile.sky_top));
    e.sky_material->set_color("sky_horizon", glm::vec3(world.profile.sky_horizon));
    // The gradient repeats the colours given to the sky shader; prepare_planet updates both
    // copies, and they must stay equal.
    e.sky_gradient.top = glm::vec3(world.profile.sky_top);
    e.sky_gradient.horizon = glm::vec3(world.profile.sky_horizon);
    e.ambient_energy = 0.42f;
    e.ambient_sky_contribution = 1.0f;
    // The film curve darkens the deepest shade about five times, so the
    // darkest night or cave wall needs this much light to stay a dim grey
    // rather than pure black. It stays below what the day's sky gives a face
    // in shade, so daylight shade is the sky's alone.
    e.ambient_floor = glm::vec3(0.055f, 0.06f, 0.075f);
    e.tonemap_aces = true;
    e.exposure = 0.95f;
    e.white = 6.0f;
    e.adjustments_enabled = true;
    // This call and set_fog_range below write through _env, not e, so they work only because _env
    // was assigned first.
    set_brightness(WorldSettings::brightness(settings));
    e.contrast = 1.06f;
    e.saturation = 0.94f;
    e.glow_enabled = true;
    e.glow_intensity = 0.35f;
    e.glow_bloom = 0.04f;
    e.glow_hdr_threshold = 1.1f;
    e.fog_enabled = true;
    e.fog_light_color = glm::vec3(0.7f, 0.82f, 0.95f);
    e.fog_light_energy = 1.0f;
    set_fog_range(world.render_distance);
    e.fog_curve = 1.4f;
    e.fog_density = 1.0f;
    e.fog_sky_affect = 0.0f;
    e.fog_aerial_perspective = 0.55f;
    // 2. The sky clock is the sky's part, started after this. 3.
    auto* env_node = world.make_child<engine::WorldEnvironment>("Environment");
    // The node shares this object rather than a copy, so later changes to fog, brightness and sky
    // colours through _env reach the scene.
    env_node->environment = _env;
    // 4-5. Sun and moon.
    _sun_light = world.make_child<engine::DirectionalLight3D>("Sun");
    // Equals the peak of the curve in update_lights, 0.05 + 1.0, which replaces it once that runs.
    _sun_light->energy = 1.05f;
    _sun_light->shadow_enabled = sun_shadows(world);
    _sun_light->shadow_max_distance = 110.0f;
    _sun_light->shadow_bias = 0.02f;
    _sun_light->shadow_normal_bias = 0.08f;
    _moon_light = world.make_child<engine::DirectionalLight3D>("Moon");
    _moon_light->color = glm::vec3(0.55f, 0.65f, 0.95f);
    // The moon starts dark and hidden; sky_dimmed shows it once its energy exceeds 0.001.
    _moon_light->energy = 0.0f;
    _moon_light->visible = false;
    // 6-9. Rain and snow, clouds, storm effects and water fish are the sky's
    // and the creatures' parts, started after this.
}

void WorldLook::update_lights(World& world, const glm::dvec3& sun) {
    if (!_sun_light) return;
    const std::optional<glm::dvec3> p = world.player_position();
    // Up points from the planet's centre to the player. Within 1 m of the centre that direction is
    // unreliable, and without a player it doesn't exist, so +y is used.
    const glm::dvec3 up = p && glm::length(*p) > 1.0 ? glm::normalize(*p) : glm::dvec3(0, 1, 0);
    // For a unit sun direction this is the sine of its height over the player's own horizon: 1
    // overhead, 0 on the horizon, negative below it.
    const double h = glm::dot(sun, up);
    if (_env && _env->sky_material) _env->sky_material->set_param("local_up", glm::vec3(up));
    // look_at needs a reference that isn't parallel to the view direction, so a sun close to the y
    // axis takes x instead.
    const glm::vec3 ref = std::abs(sun.y) > 0.95 ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    _sun_light->position = glm::vec3(0.0f);
    // Looking from the origin towards -sun makes the light travel from the sun to the ground.
    _sun_light->look_at(-glm::vec3(sun), ref);
    // Full light from a sun well over the horizon, a glimmer at night.
    const double k = std::clamp((h + 0.05) / 0.35, 0.0, 1.0);
    // A smooth step between two sun heights. At h = -0.05 or lower k is 0 and the energy 0.05; at
    // h = 0.125 k is 0.5 and the energy 0.55; from h = 0.3 it stays at 1.05.
    _sun_light->energy = float(0.05 + 1.0 * k * k * (3.0 - 2.0 * k));
}

// The sphere is painted from the old planet's terrain, so it can't outlive it.
void WorldLook::clear_planet(World& world) { _free_proxy(world); }

void WorldLook::prepare_planet(World& world) {
    if (_env) {
        _env->sky_gradient.top = glm::vec3(world.profile.sky_top);
        _env->sky_gradient.horizon = glm::vec3(world.profile.sky_horizon);
        if (_env->sky_material) {
            _env->sky_material->set_color("sky_top", glm::vec3(world.profile.sky_top));
            _env->sky_material->set_color("sky_horizon", glm::vec3(world.profile.sky_horizon));
        }
    }
    // Painting samples the terrain for each pixel, so outside space mode it is put off until
    // set_space_mode first needs the sphere. _build_proxy leaves it hidden, hence the explicit
    // show.
    if (world.space_mode) {
        _build_proxy(world);
        if (_proxy) _proxy->visible = true;
    }
}

void WorldLook::_free_proxy(World& world) {
    if (!_proxy) return;
    // remove_child hands ownership back and the node is destroyed when gone leaves scope. The raw
    // pointer must be cleared, or later calls would use a freed node.
    std::unique_ptr<engine::Node> gone = world.remove_child(_proxy);
    _proxy = nullptr;
}

void WorldLook::set_space_mode(World& world, bool on) {
    if (on == world.space_mode) return;
    world.space_mode = on;
    if (_env) _env->fog_enabled = !on;
    // Leaving space only hides the sphere, so going back up from the same planet reuses it without
    // painting again.
    if (on && !_proxy) _build_proxy(world);
    if (_proxy) _proxy->visible = on;
}

// Paints a longitude and latitude map of the planet: each pixel becomes a direction, the terrain
// gives the height there, and the height and biome pick the colour.
engine::Image WorldLook::paint_proxy(World& world) {
    const PlanetProfile& pf = world.profile;
    Terrain& terrain = world.terrain();
    // The noise sets must be ready before noise(0) is fetched and sampled below.
    terrain.init_noise();
    const NoiseSet& ns = terrain.noise(0);
    const glm::vec3 deep(0.1f, 0.26f, 0.55f), sea_c(0.22f, 0.48f, 0.8f), shore(0.82f, 0.76f, 0.56f);
    glm::vec3 land(0.2f, 0.46f, 0.18f), high(0.62f, 0.64f, 0.6f);
    if (pf.surface == Vox::SAND) {
        land = {0.8f, 0.72f, 0.48f};
        high = {0.66f, 0.58f, 0.4f};
    } else if (pf.surface == Vox::STONE || pf.surface == Vox::COBBLE) {
        land = {0.42f, 0.4f, 0.4f};
        high = {0.72f, 0.72f, 0.74f};
    }
    const bool has_sea = pf.has_water;
    const int sea = pf.water;
    engine::Image img(PROXY_W, PROXY_H, engine::ImageFormat::RGBA8);
    for (int py = 0; py < PROXY_H; ++py) {
        // Rows run from north at the top to south. Sampling pixel centres keeps the latitude just
        // short of the poles.
        const double lat = (0.5 - (py + 0.5) / PROXY_H) * std::numbers::pi;
        for (int px = 0; px < PROXY_W; ++px) {
            const double lon = (px + 0.5) / PROXY_W * 2.0 * std::numbers::pi - std::numbers::pi;
            // The middle of the image faces +z and three quarters across faces +x. This layout has
            // to agree with the sphere's texture coordinates, or the land would appear in the
            // wrong place.
            const glm::dvec3 dir(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
            const int level = terrain.height(ns, dir);
            glm::vec3 c;
            if (has_sea && level <= sea) {
                // Colour follows depth: at sea level it is sea_c, 7 layers down halfway, and from
                // 14 layers down fully deep.
                c = glm::mix(deep, sea_c, float(1.0 - std::min((sea - level) / 14.0, 1.0)));
            } else if (has_sea && level <= sea + 2) {
                // With the sea at 60, levels 61 and 62 are shore and 63 is already land.
                c = shore;
            } else {
                // Level 64 and below is pure land colour, 73 is halfway and 82 and above is fully
                // high.
                c = glm::mix(land, high, float(std::clamp((level - 64) / 18.0, 0.0, 1.0)));
                if (pf.biomes) {
                    const Biome b = terrain.biome_at(ns, dir, level);
                    // The first match wins and replaces the height colour, so a snowy forest is
                    // painted as snow. Tree cover counts only where the surface is none of these
                    // three. Sea and shore pixels never get here.
                    if (b.surface == Vox::SNOW)
                        c = {0.9f, 0.93f, 0.97f};
                    else if (b.surface == Vox::SAND)
                        c = {0.8f, 0.72f, 0.48f};
                    else if (b.surface == Vox::STONE)
                        c = {0.52f, 0.51f, 0.52f};
                    else if (b.trees > 1.5)
                        c = {0.13f, 0.34f, 0.13f};
                }
            }
            img.set_pixel(px, py, glm::vec4(c, 1.0f));
        }
    }
    return img;
}

void WorldLook::_build_proxy(World& world) {
    // Frees the previous sphere first, so a rebuild can't leave two in the scene.
    _free_proxy(world);
    ++_proxy_paints;
    auto mat = std::make_shared<engine::StandardMaterial>();
    mat->albedo_texture = std::make_shared<engine::Texture>(paint_proxy(world));
    mat->roughness = 1.0f;
    mat->state.specular = false;
    _proxy = world.make_child<engine::MeshInstance3D>("PlanetProxy");
    _proxy->mesh = engine::PrimitiveMeshes::make(
        engine::PrimitiveMeshes::sphere(float(PROXY_RADIUS), float(2.0 * PROXY_RADIUS), 96, 48), mat);
    // Starts hidden; both callers decide on visibility after the build.
    _proxy->visible = false;
}

void WorldLook::sky_dimmed(World& /*world*/, const SkyDimming& d) {
    // The factor meets the energy the light holds at this moment, so a value update_lights writes
    // afterwards stays undimmed until the next call.
    if (_sun_light) _sun_light->energy = _sun_dim.apply(_sun_light->energy, d.sun);
    if (_moon_light) {
        _moon_light->energy = _moon_dim.apply(_moon_light->energy, d.moon);
        // Visibility follows the dimmed energy, so a moon darkened to almost nothing is switched
        // off altogether.
        _moon_light->visible = _moon_light->energy > 0.001f;
    }
    if (!_env) return;
    _env->ambient_energy = _ambient_dim.apply(_env->ambient_energy, d.ambient);
    // The fill takes the ambient factor too, so both parts of the ambient light darken together.
    _env->ambient_fill = _fill_dim.apply(_env->ambient_fill, d.ambient);
    _env->background_energy = _background_dim.apply(_env->background_energy, d.background);
    _env->fog_light_color = _fog_dim.apply(_env->fog_light_color, d.fog);
    // Reflections are replaced outright, not scaled from the current value.
    _env->sky_reflections = d.reflections;
}

std::shared_ptr<engine::Material> WorldLook::chunk_solid_material() const {
    // Before build_materials has run both pointers are null, and so is the result.
    if (terrain_material) return terrain_material;
    return solid_material;
}

std::shared_ptr<engine::Material> WorldLook::chunk_water_material() const {
    if (water_wave_material) return water_wave_material;
    return water_material;
}
