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

void SkyPart::start(World& world) {
    const WorldSettings::Source& settings = world.settings_source();
    // The sky clock, from the settings; its day counter starts anywhere.
    _sky = world.make_child<Sky>();
    _sky->day_length = WorldSettings::real(settings, "day_length", 900.0, 1.0, 1e7);
    _sky->time_of_day = WorldSettings::real(settings, "day_time", 0.27, 0.0, 1.0);
    _sky->day = int64_t(engine::Rng(world.world_seed ^ 0x5EED).randi_range(0, 99999));
    _sky->apply_profile(world.profile);
    // The precipitation systems "Rain" and "Snow": hidden, not emitting.
    // Until particles fall they are empty nodes in their places.
    _rain = world.make_child<engine::Node3D>("Rain");
    _rain->visible = false;
    _snow = world.make_child<engine::Node3D>("Snow");
    _snow->visible = false;
    _clouds = world.make_child<CloudLayer>();
    _clouds->setup(world.world_seed);
    _clouds->set_cover(world.clouds_enabled ? world.profile.clouds : 0.0);
    _weather_fx = world.make_child<WeatherFx>();
    _weather_fx->setup(&world);
    world.look().update_lights(world, _sky->sun_direction());

    // The planet in play is the solar system's, a sibling of the World.
    world.blocks().planet_index = [&world] {
        engine::Node* scene = world.parent();
        const auto* sys = scene ? dynamic_cast<const SolarSystem*>(scene->find_child("SolarSystem")) : nullptr;
        return sys ? sys->active : 0;
    };

    world.add_frame_step(FrameStep::SKY_ADVANCE, [this](double delta) { _sky->advance(delta); });
    world.add_frame_step(FrameStep::SKY_SUN,
                         [this, &world](double) { world.look().update_lights(world, _sky->sun_direction()); });
    world.add_frame_step(FrameStep::NIGHT_LOOK, [this, &world](double) { _update_night_look(world); });
    world.add_frame_step(FrameStep::STORM_EFFECTS, [this](double delta) { _weather_fx->update(delta); });
    world.add_frame_step(FrameStep::RAIN_SNOW, [this, &world](double delta) { _update_rain(world, delta); });
    world.add_frame_step(FrameStep::CLOUDS, [this, &world](double delta) { _update_clouds(world, delta); });
}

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
    if (planet == _night_planet && idx == _night_idx) return;
    _night_planet = planet;
    _night_idx = idx;
    _sky->set_night(idx, planet);
}

void SkyPart::_update_rain(World& world, double /*delta*/) {
    if (!show_precipitation) return;
    PrecipitationInput in;
    in.raining = _sky->is_raining();
    in.space = world.space_mode;
    const std::optional<glm::dvec3> p = world.player_position();
    in.has_player = p.has_value();
    in.player_pos = p.value_or(glm::dvec3(0.0));
    in.cloud_base = CloudLayer::ALTITUDE;
    in.heavy = _weather_fx->heavy;
    // Ask for the snow share only while something falls: it samples terrain.
    // The rain mask follows the player once rain is drawn.
    const PrecipitationState dry = Precipitation::compute(in);
    if (dry.falling) in.snow_share = world.terrain().snow_fraction(in.player_pos);
    const PrecipitationState s = dry.falling ? Precipitation::compute(in) : dry;
    show_precipitation(s);
    if (rain_music) rain_music(s.rain_on, in.heavy);
}

CloudState SkyPart::cloud_state(const World& world) const {
    const std::optional<glm::dvec3> p = world.player_position();
    const double alt = p ? glm::length(*p) - Geom::RADIUS : 0.0;
    const double cover = _sky->cloud_amount();
    const bool weather = Sky::planet_has_weather(world.profile) && !_sky->_no_weather && cover > 0.001;
    CloudState s;
    s.visible = world.clouds_enabled || weather;
    s.cover = (s.visible && world.profile.clouds > 0.01) ? cover : 0.0;
    s.whiteness = _sky->cloud_white();
    s.in_view = alt < 4000.0;
    return s;
}

void SkyPart::_update_clouds(World& world, double delta) {
    const std::optional<glm::dvec3> p = world.player_position();
    if (!p) return;
    const CloudState s = cloud_state(world);
    _clouds->set_cover(s.cover);
    _clouds->set_look(s.whiteness);
    _clouds->update(delta, *p, s.visible && s.in_view);
}
