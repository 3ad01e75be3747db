/*
 * Fills rows of the frame order with callbacks and runs the World's own steps. Neighbour rows go
 * straight to the current FrameNeighbours with a context built for that call; own rows pass
 * through a switch to one method each. Those methods combine World state with answers from the
 * neighbours and hand the result back to them. The night and prewarm steps keep state between
 * frames so that finished work isn't repeated.
 */
#include "world/world_frame_steps.h"

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "sky/cloud_layer.h"
#include "sky/sky.h"
#include "world/placeholder_neighbours.h"
#include "world/precipitation.h"
#include "world/world.h"
#include "world/world_far_objects.h"

WorldFrameSteps::WorldFrameSteps(World& world)
    : _world(world), _own(std::make_unique<PlaceholderNeighbours>(world)), _n(_own.get()) {}

// Defined here because the header only forward-declares PlaceholderNeighbours, and the unique_ptr
// needs the full type to delete it.
WorldFrameSteps::~WorldFrameSteps() = default;

void WorldFrameSteps::set_neighbours(FrameNeighbours* n) {
    if (n)
        _n = n;
    else
        _n = _own.get();
}

void WorldFrameSteps::start(World& world) {
    // The callback reads _n when it runs, so neighbours swapped after start take effect on the
    // next step without registering again.
    for (FrameStep s : NEIGHBOUR_STEPS)
        world.add_frame_step(s, [this, s](double delta) { _n->run(s, context(delta)); });
    for (FrameStep s : OWN_STEPS) world.add_frame_step(s, [this, s](double delta) { _own_step(s, delta); });
}

FrameContext WorldFrameSteps::context(double delta) const {
    FrameContext c;
    c.delta = delta;
    c.space = _world.space_mode;
    if (const std::optional<glm::dvec3> p = _world.player_position()) {
        const double r = glm::length(*p);
        if (r > 1.0) c.up = *p / r;
    }
    return c;
}

void WorldFrameSteps::_own_step(FrameStep step, double delta) {
    switch (step) {
        case FrameStep::NIGHT_LOOK:
            _update_night_look();
            break;
        case FrameStep::RAIN_SNOW:
            _update_rain(delta, context(delta).up);
            break;
        case FrameStep::CLOUDS:
            _update_clouds(delta);
            break;
        case FrameStep::SOUND_PREWARM:
            _prewarm_sounds(delta);
            break;
        case FrameStep::STARTER_SITE:
            _update_starter_site();
            break;
        case FrameStep::FAR_OBJECTS:
            _world.far_objects().update(delta);
            break;
        default:
            break;
    }
}

void WorldFrameSteps::_update_night_look() {
    // The stars, bands and auroras change once a day and with the planet.
    const int64_t planet = _world.profile.seed;
    const int64_t idx = _n->sky_day();
    // Both values are compared because two planets can share a day number; a planet change alone
    // must still set a new night.
    if (planet == _night_planet && idx == _night_idx) return;
    _night_planet = planet;
    _night_idx = idx;
    _n->sky_set_night(idx, planet);
}

void WorldFrameSteps::_update_rain(double delta, const glm::dvec3& up) {
    if (!_n->has_precipitation()) return;
    PrecipitationInput in;
    in.raining = _n->sky_raining();
    in.space = _world.space_mode;
    const std::optional<glm::dvec3> p = _world.player_position();
    in.has_player = p.has_value();
    in.player_pos = p.value_or(glm::dvec3(0.0));
    in.cloud_base = CloudLayer::ALTITUDE;
    in.heavy = _n->storm_heavy();
    // Ask for the snow share only while something falls: it samples terrain.
    const PrecipitationState dry = Precipitation::compute(in);
    if (dry.falling) {
        _n->update_rain_mask(up, delta);
        in.snow_share = _n->snow_share_at(in.player_pos);
    }
    // The second compute takes in the snow share just sampled. A dry result is reused and still
    // passed on, so rain that has ended gets switched off.
    const PrecipitationState s = dry.falling ? Precipitation::compute(in) : dry;
    _n->set_precipitation(s);
    _n->music_rain(s.rain_on, in.heavy);
}

void WorldFrameSteps::_update_clouds(double delta) {
    const std::optional<glm::dvec3> p = _world.player_position();
    if (!_n->has_cloud_layer() || !p) return;
    const double alt = glm::length(*p) - Geom::RADIUS;
    const double cover = _n->sky_cloud_amount();
    const bool weather = Sky::planet_has_weather(_world.profile) && !_n->sky_weather_off() && cover > 0.001;
    CloudState s;
    // Weather shows clouds even with the cloud setting off. With the setting on and a cover of 0,
    // the layer is visible but empty; a profile with clouds of 0.01 or less also gets cover 0.
    s.visible = _world.clouds_enabled || weather;
    s.cover = (s.visible && _world.profile.clouds > 0.01) ? cover : 0.0;
    s.whiteness = _n->sky_cloud_white();
    s.in_view = alt < 4000.0;
    _n->update_clouds(delta, *p, s);
}

void WorldFrameSteps::_prewarm_sounds(double delta) {
    if (_prewarm_i >= _n->prewarm_rows()) return;
    _prewarm_t -= delta;
    if (_prewarm_t > 0.0) return;
    // At most one row is warmed per frame. The first comes after 8 s and the rest 0.4 s apart, so
    // ten rows need at least 8 + 9 * 0.4 = 11.6 s.
    _prewarm_t = PREWARM_EVERY;
    _n->prewarm_row(_prewarm_i++);
}

void WorldFrameSteps::_update_starter_site() {
    // The crash site is requested on each run until the World's flag is set; the ruins wait for a
    // later run.
    if (!_world._wreck_placed) {
        _n->place_crash_site();
        return;
    }
    if (!_world._starter_ruin_done) _place_starter_ruins();
}

void WorldFrameSteps::_place_starter_ruins() {
    if (!_world.has_player()) return;
    // Set before the city check, so a planet without a city site isn't asked again. Without a
    // player the flag stays clear and the next frame retries.
    _world._starter_ruin_done = true;
    const CitySite& site = _world.terrain().city_site();
    if (!site.present) return;
    _n->place_starter_ruins(site.centre, _world.world_seed + 4242);
}
