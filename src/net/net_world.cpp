// Net: the server world file and the spawn town laid out on the landing point.
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "houses/house_net.h"
#include "net/join_stream.h"
#include "net/net.h"
#include "net/world_file.h"
#include "planet/geom.h"
#include "sky/sky_clock.h"
#include "structures/spawn_town.h"

using engine::log_error;
using engine::log_info;
using engine::log_warn;
using engine::strf;

// Moves state between the running server and its world record. Stamping copies the live seed,
// clock, houses, next peer id and players' places into the record, and loading applies a stored
// record to the live parts. Town seeding clears planet 0's landing area and lays the built-in town
// when the layout version differs. Loading and seeding both change the prop table, so each must
// then rebuild claims and quotas and notify the join stream.
void Net::stamp_world() {
    world.seed = world_seed;
    world.town = town_version;
    world.time = _clock ? _clock->time_of_day : 0.3;
    world.day = _clock ? _clock->day : 0;
    if (house_net) world.house_net = house_net->save_data();
    if (const engine::NetTransport* t = _rpc.transport()) world.next_peer = std::max(world.next_peer, t->next_peer_id());
    // Where every player in the game stands, so a restart does not take a
    // returning player's first word for it.
    for (const auto& [id, e] : peers) _keep_place(e.acc);
}

void Net::load_world() {
    ServerWorld loaded;
    // The file is read into a local record, so any result but Loaded leaves the current world as
    // it was; Stuck locks the saver as well.
    switch (WorldFile::read(world_file, loaded)) {
        case WorldFile::Read::Missing:
        case WorldFile::Read::Broken:
            return;
        case WorldFile::Read::Stuck:
            _save.lock();
            return;
        case WorldFile::Read::Loaded:
            break;
    }
    world = std::move(loaded);
    claims.rebuild(world.props);
    if (_join) _join->props_reloaded();
    quotas.rebuild(world);
    if (world.seed) world_seed = *world.seed;
    if (_clock) {
        if (world.time) _clock->time_of_day = *world.time;
        // A record with no day gets a random one up to 99999, seeded from the clock in
        // milliseconds; a stored day is kept.
        if (world.day) {
            _clock->day = *world.day;
        } else {
            engine::Rng rng(int64_t(_config.unix_clock() * 1000.0));
            _clock->day = rng.randi_range(0, 99999);
        }
    }
    if (house_net) house_net->load_data(world.house_net);
    // Ids this process hands out never repeat a kept lamp's.
    for (const auto& [planet, lamps] : world.lamps)
        for (const auto& [id, pos] : lamps)
            if (id > 0) _prop_counter = std::max(_prop_counter, id % 1000000 + 1);
    town_version = world.town;
    // The counter is only ever raised: with 40 stored and 2 in the transport, the next id is 40,
    // so ids given out before a restart are not reused.
    if (engine::NetTransport* t = _rpc.transport(); t && t->is_server())
        t->set_next_peer_id(std::max(world.next_peer, t->next_peer_id()));
    log_info(strf("[net] мир загружен: правок %zu, предметов %zu, игроков %zu, зерно %lld", world.edit_count(),
                  world.prop_count(), world.accounts.records.size(), (long long)world_seed));
}

void Net::seed_town() {
    // The stored version arrives through load_world, so loading has to come first for this test to
    // see it.
    if (town_version == SpawnTown::VERSION) return;
    int removed = 0;
    auto& props = world.props[0];
    for (auto it = props.begin(); it != props.end();) {
        const engine::Json& row = it->second;
        bool in_guard = false;
        if (row.is_array() && row.size() >= 4 && row[1].is_number() && row[2].is_number() && row[3].is_number())
            in_guard = SpawnGuard::contains({row[1].get<double>(), row[2].get<double>(), row[3].get<double>()});
        // Two tests, because old town props may stand outside the guarded area and other props may
        // stand inside it. A row without a numeric position goes only by its id.
        if (SpawnTown::is_town_id(it->first) || in_guard) {
            // Houses, bio, state and station jobs drop the id while the iterator still points at
            // the row; erasing the row first would leave it->first dangling.
            if (house_net) house_net->prop_gone(0, it->first);
            world.bio[0].erase(it->first);
            world.pstate[0].erase(it->first);
            station_jobs.gone(0, it->first);
            it = props.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    int edits_removed = 0;
    auto& edits = world.edits[0];
    for (auto it = edits.begin(); it != edits.end();) {
        const GridCell c = it->first.cell();
        // The block's centre decides, so an edit on the border is either wholly kept or wholly
        // removed.
        if (SpawnGuard::contains(Geom::block_center(c.face, c.i, c.j, c.y))) {
            it = edits.erase(it);
            ++edits_removed;
        } else {
            ++it;
        }
    }
    const auto rows = SpawnTown::rows();
    // Laid only after the sweep, which would otherwise remove these rows by their town ids.
    for (const auto& [id, row] : rows) props[id] = row;
    claims.rebuild(world.props);
    if (_join) _join->props_reloaded();
    quotas.rebuild(world);
    // Set before the save: a file still carrying the old version would have the town laid again on
    // the next start.
    town_version = SpawnTown::VERSION;
    _save.mark_dirty();
    _save.save_world();
    log_info(strf("[net] посёлок на точке высадки: раскладка %d, предметов %zu (убрано %d, правок снято %d)",
                  SpawnTown::VERSION, rows.size(), removed, edits_removed));
}
