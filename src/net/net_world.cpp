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

void Net::_stamp_world() {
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

void Net::autosave() {
    if (!is_server() || !_dirty) return;
    collect_save(false);
    // The last write is still going: its successor takes these changes.
    if (_saving.valid()) return;
    if (_world_locked) {
        log_error("[net] не удалось записать мир");
        return;
    }
    _stamp_world();
    std::shared_ptr<const ServerWorld> copy = WorldFile::snapshot(world);
    _dirty = false;
    // The worker lets go of the copy itself: the pages and blocks the tick
    // replaced meanwhile are the copy's alone, and freeing them is no work
    // for the tick that collects the result.
    _saving = std::async(std::launch::async, [path = world_file, copy = std::move(copy)]() mutable {
        const bool ok = WorldFile::save(path, *copy);
        copy.reset();
        return ok;
    });
}

bool Net::collect_save(bool wait) {
    if (!_saving.valid()) return true;
    if (!wait && _saving.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return true;
    if (_saving.get()) return true;
    log_error("[net] не удалось записать мир");
    _dirty = true;
    return false;
}

bool Net::save_world() {
    if (!is_server()) return false;
    // Never two writers of one file: a background write ends first.
    collect_save(true);
    if (_world_locked) {
        // The unreadable file is still in place: never write over it.
        log_error("[net] не удалось записать мир");
        return false;
    }
    _stamp_world();
    if (!WorldFile::save(world_file, world)) {
        log_error("[net] не удалось записать мир");
        return false;
    }
    _dirty = false;
    return true;
}

bool Net::save_at_stop() {
    if (_stop_saved || !is_server()) return _stop_save_ok;
    _stop_saved = true;
    collect_save(true);
    if (!_dirty || save_world()) return true;
    // A disk that was full a moment ago may have room now.
    log_warn(strf("[net] мир не записан при остановке - ещё одна попытка через %.0f с", STOP_RETRY_WAIT));
    std::this_thread::sleep_for(std::chrono::duration<double>(STOP_RETRY_WAIT));
    if (save_world()) return true;
    log_error(strf("[net] мир так и не записан: изменения этой сессии потеряны, %s остался прежним",
                   world_file.c_str()));
    _stop_save_ok = false;
    return false;
}

void Net::load_world() {
    ServerWorld loaded;
    switch (WorldFile::read(world_file, loaded)) {
        case WorldFile::Read::Missing:
        case WorldFile::Read::Broken:
            return;
        case WorldFile::Read::Stuck:
            _world_locked = true;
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
    if (engine::NetTransport* t = _rpc.transport(); t && t->is_server())
        t->set_next_peer_id(std::max(world.next_peer, t->next_peer_id()));
    log_info(strf("[net] мир загружен: правок %zu, предметов %zu, игроков %zu, зерно %lld", world.edit_count(),
                  world.prop_count(), world.accounts.records.size(), (long long)world_seed));
}

void Net::seed_town() {
    if (town_version == SpawnTown::VERSION) return;
    int removed = 0;
    auto& props = world.props[0];
    for (auto it = props.begin(); it != props.end();) {
        const engine::Json& row = it->second;
        bool in_guard = false;
        if (row.is_array() && row.size() >= 4 && row[1].is_number() && row[2].is_number() && row[3].is_number())
            in_guard = SpawnGuard::contains({row[1].get<double>(), row[2].get<double>(), row[3].get<double>()});
        if (SpawnTown::is_town_id(it->first) || in_guard) {
            if (house_net) house_net->prop_gone(0, it->first);
            world.bio[0].erase(it->first);
            world.pstate[0].erase(it->first);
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
        if (SpawnGuard::contains(Geom::block_center(c.face, c.i, c.j, c.y))) {
            it = edits.erase(it);
            ++edits_removed;
        } else {
            ++it;
        }
    }
    const auto rows = SpawnTown::rows();
    for (const auto& [id, row] : rows) props[id] = row;
    claims.rebuild(world.props);
    if (_join) _join->props_reloaded();
    quotas.rebuild(world);
    town_version = SpawnTown::VERSION;
    _dirty = true;
    save_world();
    log_info(strf("[net] посёлок на точке высадки: раскладка %d, предметов %zu (убрано %d, правок снято %d)",
                  SpawnTown::VERSION, rows.size(), removed, edits_removed));
}
