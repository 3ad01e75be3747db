// Net: what the operator's operations (ServerAdmin) ask of the server - the
// roster's peer of an account, closing connections, and emptying the world's
// tables for a wipe.
#include "engine/files/user_paths.h"
#include "net/join_stream.h"
#include "net/mob_net.h"
#include "net/net.h"
#include "net/server_ships.h"

using engine::NetValue;

std::filesystem::path Net::user_dir() const {
    return _config.user_dir.empty() ? engine::user_data_dir() : _config.user_dir;
}

int Net::peer_of_account(int64_t acc) const {
    if (acc <= 0) return 0;
    for (const auto& [id, e] : peers)
        if (e.acc == acc) return id;
    return 0;
}

void Net::_drop_peer(int id, const std::string& text) {
    send(id, "rejected", {NetValue(text)});
    // Out of the roster at once, so the server serves it nothing more; the
    // connection itself closes once the refusal has gone out.
    on_peer_disconnected(id);
    _close_at[id] = now() + REJECT_LINGER;
}

void Net::_clear_world_tables(bool keep_players) {
    world.edits.clear();
    world.props.clear();
    world.bio.clear();
    world.pstate.clear();
    station_jobs.clear();
    world.plants.clear();
    world.saplings.clear();
    sap_grower.clear();
    world.corpses.clear();
    world_drops.clear();
    world_crashes.clear();
    world.lamps.clear();
    world.cracked.clear();
    _mobs->clear();
    if (_ships) _ships->clear();
    _ship_step.clear();
    _ship_t.clear();
    if (!keep_players) {
        world.accounts = ServerAccounts{};
        world.mail.clear();
    }
    claims.rebuild(world.props);
    quotas.rebuild(world);
    if (_join) _join->props_reloaded();
}

void Net::drop_peer(int peer, const std::string& text) { _drop_peer(peer, text); }

void Net::close_everyone_after(double seconds) {
    for (const auto& [id, e] : peers) _close_at[id] = now() + seconds;
}

void Net::clear_world(bool keep_players) {
    _clear_world_tables(keep_players);
    // The spawn town went with the other props: it is laid out anew.
    town_version = 0;
    seed_town();
}

double Net::unix_now() const { return _config.unix_clock(); }
