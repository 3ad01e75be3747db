/*
 * Builds the sky's nodes once at start and then drives them from steps registered with the World's
 * frame update. The clock is the source: its sun direction feeds the lights, its day number the
 * night look, and its weather value the rain and the clouds. The World owns the frame and the
 * settings, while this part keeps plain pointers to the child nodes it made there. Work that
 * depends on the player copes with there being none.
 */
#include "sky/sky_part.h"

#include <glm/geometric.hpp>

#include "engine/core/rng.h"
#include "planet/geom.h"
#include "sky/cloud_layer.h"
#include "sky/sky.h"
#include "sky/solar_system.h"
#include "sky/weather_fx.h"
#include "world/world.h"
#include "world/world_blocks.h"
#include "world/world_look.h"
#include "world/world_settings.h"
#include "sky/world_sky_blocks.h"
#include "engine/render/camera_3d.h"
#include "engine/scene/scene_tree.h"

#include <chrono>

SkyPart::SkyPart(std::unique_ptr<SkyHost> host) : _host(std::move(host)) {}
// Defined here because the header only declares WorldSkyBlocks, and unique_ptr needs the full type
// to delete it.
SkyPart::~SkyPart() = default;

// Null when the World has no sky part, and also before start has made the sky.
const SkyClock* SkyPart::clock_of(const World& world) {
    const SkyPart* part = world.part<SkyPart>();
    return part ? part->sky() : nullptr;
}

// Up is the direction from the origin to the player. Within one unit of the origin that direction
// means little, and at zero it cannot be normalized, so the y axis is used.
glm::dvec3 SkyPart::viewer_up(const World& world) {
    const std::optional<glm::dvec3> p = world.player_position();
    return p && glm::length(*p) > 1.0 ? glm::normalize(*p) : glm::dvec3(0, 1, 0);
}

// The order counts. The look is built before the profile is applied, since the profile does
// nothing without it. The clock's length and time are set before advance(0), which works out
// sun_dir and may draw the first clear spell from the day length. The storm hooks need the sky,
// clouds and blocks to exist. The host is called last, when everything it may reach is ready.
void SkyPart::start(World& world) {
    const WorldSettings::Source& settings = world.settings_source();
    _blocks = std::make_unique<WorldSkyBlocks>(world);
    // The sky clock, from the settings; its day counter starts anywhere, and
    // its weather phases need not repeat between runs.
    const int64_t weather_seed = int64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    _sky = world.make_child<Sky>(weather_seed);
    // The clock still runs lengths below 10 seconds as 10.
    _sky->day_length = WorldSettings::real(settings, "day_length", 900.0, 1.0, 1e7);
    _sky->time_of_day = WorldSettings::real(settings, "day_time", 0.27, 0.0, 1.0);
    // Drawn from the world seed, not from the weather seed taken from the running time, so the
    // start day belongs to the world.
    _sky->day = int64_t(engine::Rng(world.world_seed ^ 0x5EED).randi_range(0, 99999));
    if (world.look().env()) _sky->build(*world.look().env());
    _sky->apply_profile(world.profile);
    _sky->advance(0.0);
    // The precipitation systems "Rain" and "Snow": hidden, not emitting.
    _precip.build(world);
    _clouds = world.make_child<CloudLayer>();
    _clouds->setup(world.world_seed);
    _clouds->set_cover(world.clouds_enabled ? world.profile.clouds : 0.0);
    _weather_fx = world.make_child<WeatherFx>();
    _weather_fx->setup(&world, weather_seed ^ 0x57AB);
    _hook_storm(world);
    _update_sun(world);

    // The planet in play is the solar system's, a sibling of the World.
    world.blocks().planet_index = [&world] {
        engine::Node* scene = world.parent();
        const auto* sys = scene ? dynamic_cast<const SolarSystem*>(scene->find_child("SolarSystem")) : nullptr;
        return sys ? sys->active : 0;
    };

    // These steps capture this part, and some the World by reference, so both must outlive them.
    // The sun step reads the direction the advance step writes.
    world.add_frame_step(FrameStep::SKY_ADVANCE, [this](double delta) { _sky->advance(delta); });
    world.add_frame_step(FrameStep::SKY_SUN, [this, &world](double) { _update_sun(world); });
    world.add_frame_step(FrameStep::SKY_MOON, [this, &world](double) { _update_moon(world); });
    world.add_frame_step(FrameStep::NIGHT_LOOK, [this, &world](double) { _update_night_look(world); });
    world.add_frame_step(FrameStep::STORM_EFFECTS, [this](double delta) { _weather_fx->update(delta); });
    world.add_frame_step(FrameStep::RAIN_SNOW, [this, &world](double delta) { _update_rain(world, delta); });
    world.add_frame_step(FrameStep::CLOUDS, [this, &world](double delta) { _update_clouds(world, delta); });
    if (_host) _host->sky_started(*this);
}

namespace {

// Searches depth first and returns the camera marked current. Along the way first keeps the first
// camera met, as a fallback for the caller, who must pass it in as null.
engine::Camera3D* current_camera(engine::Node* n, engine::Camera3D*& first) {
    if (auto* c = dynamic_cast<engine::Camera3D*>(n)) {
        if (c->is_current()) return c;
        if (!first) first = c;
    }
    for (engine::Node* child : n->children())
        if (engine::Camera3D* c = current_camera(child, first)) return c;
    return nullptr;
}

}  // namespace

// The hooks ask the World at the time of the call, so they follow a changed player, environment or
// mode. The clock, clouds and blocks are handed over as plain pointers that must stay alive as
// long as the effects use them.
void SkyPart::_hook_storm(World& world) {
    StormHooks& h = _weather_fx->hooks;
    h.clock = _sky;
    h.clouds = _clouds;
    h.blocks = _blocks.get();
    h.player_position = [&world] { return world.player_position(); };
    h.camera_position = [&world]() -> std::optional<glm::dvec3> {
        engine::SceneTree* tree = world.tree();
        if (!tree) return std::nullopt;
        engine::Camera3D* first = nullptr;
        // Each call walks the tree until it finds the current camera. With none marked current the
        // first one found serves, and with no camera the position is empty.
        engine::Camera3D* cam = current_camera(tree->root(), first);
        if (!cam) cam = first;
        if (!cam) return std::nullopt;
        return glm::dvec3(cam->global_position());
    };
    h.space_mode = [&world] { return world.space_mode; };
    h.online_client = [&world] { return world.platform().online_client; };
    h.environment = [&world] { return world.look().env().get(); };
    h.top_block_below = [&world](const glm::dvec3& p) { return BlockId(world.blocks().access().top_block_below(p)); };
    h.burst = [&world](const glm::dvec3& at, const glm::dvec3& c, int n, double size, double speed) {
        world.burst(at, c, n, size, speed);
    };
}

void SkyPart::_update_sun(World& world) {
    WorldLook& look = world.look();
    _sky->update(look.sun_light(), look.env().get(), viewer_up(world), world.space_mode);
}

void SkyPart::_update_moon(World& world) {
    _sky->update_moon(world.look().moon_light(), viewer_up(world), world.space_mode);
}

// The night look is not set here: _update_night_look sees the new planet seed on its next run.
void SkyPart::prepare_planet(World& world) {
    _clouds->set_cover(world.clouds_enabled ? world.profile.clouds : 0.0);
    _sky->apply_profile(world.profile);
}

void SkyPart::live_setting(World& world, std::string_view key) {
    if (key == "clouds") _clouds->set_cover(world.clouds_enabled ? world.profile.clouds : 0.0);
}

void SkyPart::_update_night_look(World& world) {
    // The stars, bands and auroras change once a day and with the planet.
    const int64_t planet = world.profile.seed;
    const int64_t idx = _sky->day;
    // The starting index of -999999 matches none of the start days from 0 to 99999, so the first
    // run sets the look.
    if (planet == _night_planet && idx == _night_idx) return;
    _night_planet = planet;
    _night_idx = idx;
    _sky->set_night(idx, planet);
}

void SkyPart::_update_rain(World& world, double delta) {
    // This also skips the rain listener, so it hears nothing while the precipitation is not built
    // and no recorder is set.
    if (!_precip.built() && !show_precipitation) return;
    PrecipitationInput in;
    in.raining = _sky->is_raining();
    in.space = world.space_mode;
    const std::optional<glm::dvec3> p = world.player_position();
    in.has_player = p.has_value();
    in.player_pos = p.value_or(glm::dvec3(0.0));
    in.cloud_base = CloudLayer::ALTITUDE;
    in.heavy = _weather_fx->heavy;
    // Ask for the snow share only while something falls: it samples terrain.
    const PrecipitationState dry = Precipitation::compute(in);
    if (dry.falling) in.snow_share = world.terrain().snow_fraction(in.player_pos);
    // The second pass brings in the snow share; when nothing falls the first result already
    // stands.
    const PrecipitationState s = dry.falling ? Precipitation::compute(in) : dry;
    // The mask is updated before show, and only while something falls, which spares the block
    // reads in dry weather.
    if (s.falling && p) _precip.update_mask(*p, viewer_up(world), delta, *_blocks);
    _precip.show(s);
    if (show_precipitation) show_precipitation(s);
    if (_rain_listener) _rain_listener->rain_changed(s.rain_on, in.heavy);
}

// Weather clouds show even when the clouds setting is off: at wx 0.4 on a rainy planet the cover
// is 0.5 either way. A planet with a cloud value of 0.01 or less gets no cover, even if the layer
// counts as visible.
CloudState SkyPart::cloud_state(const World& world) const {
    const std::optional<glm::dvec3> p = world.player_position();
    const double alt = p ? glm::length(*p) - Geom::RADIUS : 0.0;
    const double cover = _sky->cloud_amount();
    const bool weather = Sky::planet_has_weather(world.profile) && !_sky->no_weather() && cover > 0.001;
    CloudState s;
    s.visible = world.clouds_enabled || weather;
    s.cover = (s.visible && world.profile.clouds > 0.01) ? cover : 0.0;
    s.whiteness = _sky->cloud_white();
    s.in_view = alt < 4000.0;
    return s;
}

// Without a player the layer keeps its last state. The scatter takes the fill from the sky's last
// light, so clouds follow the same bounce light as the ground.
void SkyPart::_update_clouds(World& world, double delta) {
    const std::optional<glm::dvec3> p = world.player_position();
    if (!p) return;
    const CloudState s = cloud_state(world);
    _clouds->set_cover(s.cover);
    _clouds->set_look(s.whiteness);
    _clouds->set_scatter(_sky->last_light().fill);
    _clouds->update(delta, *p, s.visible && s.in_view);
}
