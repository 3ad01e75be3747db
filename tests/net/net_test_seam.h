#pragma once
// The Net's one test seam: what a test must set up or read inside the node
// that no player's message reaches directly (the crash bookkeeping a case
// starts from, the messages held back for a World, a client's ship rows,
// where the server has a rig's player, the job counters).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/net.h"

struct NetTestSeam {
    // Server: peer -> uptime of its last accepted crash proposal.
    static std::map<int, double>& crash_last(Net& net) { return net._crash_last; }
    // Server: planet -> game day of its last crash.
    static std::map<int, int64_t>& crash_day(Net& net) { return net._crash_day; }
    // Server: account -> game day it was near a new crash.
    static std::map<int64_t, int64_t>& crash_seen(Net& net) { return net._crash_seen; }
    static void set_crash_loot_counter(Net& net, int64_t counter) { net._crash_loot_counter = counter; }
    static int64_t next_crash_loot_id(Net& net) { return net._next_crash_loot_id(); }
    // Server: the periodic sweep of old drops, run now.
    static void sweep_drops(Net& net) { net._sweep_drops(); }
    // Client: holds a message back until a World exists.
    static bool defer_until_world(Net& net, std::string_view method, const engine::NetArgs& args) {
        return net._defer_until_world(method, args);
    }
    static const std::vector<std::pair<std::string, engine::NetArgs>>& pending_world(const Net& net) {
        return net._pending_world;
    }
    // Client: the last row of every ship.
    static const std::map<int64_t, engine::NetArray>& ship_rows(const Net& net) { return net._ship_rows; }
    // Server: `peer` stands at `feet` on `planet` as if it had walked or flown there.
    static void place_peer(Net& net, int peer, int planet, const glm::dvec3& feet) {
        net.place_peer_for_test(peer, planet, feet);
    }
    // Server: the bed it saw an account's player sleep in.
    static std::optional<std::pair<int, glm::dvec3>> bed_of(const Net& net, int64_t acc) { return net.bed_of(acc); }
    // Runs of each periodic job.
    static int64_t job_runs(const Net& net, ServerJob job) { return net.job_runs(job); }
    static int64_t job_runs(const Net& net, ClientJob job) { return net.job_runs(job); }
    // Server: the join streams and the ship records.
    static JoinStream* join_stream(const Net& net) { return net.join_stream(); }
    static ServerShips* server_ships(const Net& net) { return net.server_ships(); }
    // Client: the planet the local World shows.
    static int shown_planet(const Net& net) { return net.shown_planet(); }
};
