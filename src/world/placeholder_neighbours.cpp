/*
 * Connects the World's frame steps to the sky, weather, clouds, sound and ruins it holds. Most
 * calls forward to a World member after a null check and otherwise return a neutral value, so the
 * frame update can run with parts absent. Sound prewarming is the one job that leaves the main
 * thread, through a pool owned here.
 */
#include "world/placeholder_neighbours.h"

#include "audio/music_placeholder.h"
#include "audio/sfx.h"
#include "engine/core/rng.h"
#include "engine/pool/worker_pool.h"
#include "engine/scene/scene_tree.h"
#include "sky/cloud_layer.h"
#include "sky/sky.h"
#include "sky/weather_fx.h"
#include "structures/ruins.h"
#include "world/world.h"

PlaceholderNeighbours::PlaceholderNeighbours(World& world) : _world(world) {}

PlaceholderNeighbours::~PlaceholderNeighbours() {
    // Queued jobs hold a plain pointer to the sound library, so they must finish before this
    // object goes.
    if (_pool) _pool->wait_all();
}

void PlaceholderNeighbours::run(FrameStep step, const FrameContext& ctx) {
    switch (step) {
        case FrameStep::LAMP_BUDGET:
            if (_world.tree()) _lamps.run_budget(*_world.tree(), ctx.delta);
            break;
        case FrameStep::STORM_EFFECTS:
            if (_world.weather_fx) _world.weather_fx->update(ctx.delta);
            break;
        default:
            // The World's look advances the sky clock and lights the sun in
            // its own rows; the other rows belong to subsystems not built yet.
            break;
    }
}

int64_t PlaceholderNeighbours::sky_day() const { return _world.sky ? _world.sky->day : 0; }

void PlaceholderNeighbours::sky_set_night(int64_t day, int64_t planet) {
    if (_world.sky) _world.sky->set_night(day, planet);
}

bool PlaceholderNeighbours::sky_raining() const { return _world.sky && _world.sky->is_raining(); }
// Without a sky the weather counts as off, which agrees with no rain, no cloud and full whiteness
// from the calls around it.
bool PlaceholderNeighbours::sky_weather_off() const { return !_world.sky || _world.sky->_no_weather; }
double PlaceholderNeighbours::sky_cloud_amount() const { return _world.sky ? _world.sky->cloud_amount() : 0.0; }
double PlaceholderNeighbours::sky_cloud_white() const { return _world.sky ? _world.sky->cloud_white() : 1.0; }

double PlaceholderNeighbours::snow_share_at(const glm::dvec3& pos) { return _world.terrain().snow_fraction(pos); }

double PlaceholderNeighbours::storm_heavy() const { return _world.weather_fx ? _world.weather_fx->heavy : 0.0; }

void PlaceholderNeighbours::music_rain(bool on, double heavy) {
    if (!_world._music) return;
    _world._music->set_rain(on);
    _world._music->set_rain_heavy(heavy);
}

bool PlaceholderNeighbours::has_cloud_layer() const { return _world.clouds != nullptr; }

void PlaceholderNeighbours::update_clouds(double delta, const glm::dvec3& viewer, const CloudState& s) {
    if (!_world.clouds) return;
    _world.clouds->set_cover(s.cover);
    _world.clouds->set_look(s.whiteness);
    // The layer takes a single flag, so a viewer too high up hides the clouds just as the visible
    // flag does. Cover and look are set first so that this update already uses them.
    _world.clouds->update(delta, viewer, s.visible && s.in_view);
}

// Zero rows without a sound library leaves the caller nothing to prewarm.
int PlaceholderNeighbours::prewarm_rows() const { return _sfx ? Sfx::PREWARM_ROWS : 0; }

void PlaceholderNeighbours::prewarm_row(int row) {
    if (!_sfx) return;
    // The pool is made on the first row, so no thread starts unless there is sound to build. Its
    // one worker takes the rows one at a time.
    if (!_pool) _pool = std::make_unique<engine::WorkerPool>(1);
    // The library guards its cache with its own lock.
    Sfx* sfx = _sfx;
    // The lambda captures the library pointer and the row by value and does not touch this object
    // from the worker thread.
    _pool->submit("sound_prewarm", [sfx, row] { sfx->prewarm(row); });
}

void PlaceholderNeighbours::place_crash_site() {
    // Nothing to place until the pod, stone and note exist.
    _world._wreck_placed = true;
}

void PlaceholderNeighbours::place_starter_ruins(const glm::dvec3& centre, int64_t seed) {
    auto ruins = std::make_unique<Ruins>();
    ruins->set_name("StarterRuins");
    // Seeding a fresh generator from the given seed makes setup draw the same random sequence each
    // time for the same seed.
    engine::Rng rng(seed);
    // Ownership moves to the World here, and the raw pointer is kept only to call setup once the
    // ruins are its child.
    Ruins* r = static_cast<Ruins*>(_world.add_child(std::move(ruins)));
    r->setup(&_world, centre, rng);
}
