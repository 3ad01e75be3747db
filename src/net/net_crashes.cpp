// Net: crash pods. Clients propose where a supply pod may fall; the server
// allows one a planet and game day, lets the players who have not seen one
// lately go first, tells everyone on the planet, and when a player breaks
// the wreck open scatters its cargo as drops for all. A client mirrors each
// crash in its World. Nothing of it is saved.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/hash.h"
#include "net/crash_loot.h"
#include "net/net.h"
#include "sky/sky_clock.h"
#include "structures/crashed_pod.h"
#include "structures/landing_pods.h"
#include "structures/surface_frame.h"
#include "world/crash_sites.h"
#include "world/world.h"
#include "world/world_blocks.h"

using engine::NetArgs;
using engine::NetValue;

namespace {

constexpr double TAU = 6.283185307179586;
constexpr double PILE_LIFT = 0.6, PILE_NEAR = 1.6, PILE_FAR = 4.0;

}  // namespace

// ---------------------------------------------------------------- server

int64_t Net::_next_crash_loot_id() {
    ++_crash_loot_counter;
    return CRASH_LOOT_BASE + _crash_loot_counter % CRASH_LOOT_SPAN;
}

void Net::_forget_old_crashes() {
    const double t = now();
    for (auto it = world_crashes.begin(); it != world_crashes.end();)
        it = t - it->second.t > CRASH_LIFE ? world_crashes.erase(it) : std::next(it);
}

void Net::srv_ask_crash(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const glm::dvec3 spot(a[1].as_vector());
    const int64_t seed = a[2].as_int(0);
    // Every failed test ends the request silently. A planet the sender does
    // not stand on is none of its business.
    if (!_sender_on(from, planet)) return;
    // Every client of the planet derives its fall from the seed: only seeds
    // the pods draw from, nothing that overflows their arithmetic.
    if (seed < 0 || seed > NetCrashRow::SEED_MAX) return;
    if (auto last = _crash_last.find(from); last != _crash_last.end() && now() - last->second < CRASH_EVERY) return;
    // Near where the sender stands; one that has not reported a place stands at
    // the centre and is refused. A spot that is no number is never near.
    if (_beyond_reach(from, int(planet), spot, CRASH_SPOT_RANGE)) return;
    if (_clock) {
        const int64_t day = _clock->day;
        if (auto d = _crash_day.find(int(planet)); d != _crash_day.end() && d->second == day) return;
        auto seen_day = [this](int64_t acc) {
            auto s = _crash_seen.find(acc);
            return s == _crash_seen.end() ? CRASH_NEVER_SEEN : s->second;
        };
        if (_clock->time_of_day < CRASH_QUEUE_UNTIL) {
            // Until the afternoon, players who saw a pod less recently go first.
            const int64_t mine = seen_day(account_of(from));
            for (const auto& [peer, e] : peers)
                if (peer != from && e.planet.value_or(0) == planet && seen_day(e.acc) < mine) return;
        }
        _crash_day[int(planet)] = day;
        for (const auto& [peer, e] : peers)
            if (e.planet.value_or(0) == planet && glm::length(glm::dvec3(e.pos) - spot) <= CRASH_SEEN_RANGE)
                _crash_seen[e.acc] = day;
    }
    _crash_last[from] = now();
    _forget_old_crashes();
    const int64_t id = ++_crash_counter;
    CrashRecord c;
    c.planet = int(planet);
    c.spot = spot;
    // The fall and the loot follow from the seed: a client picking its own
    // would pick the richest pod. The sender's seed only shows it asks.
    c.seed = _world_rng()->randi_range(1, std::min<int64_t>(NetCrashRow::SEED_MAX, LandingPods::SEED_MAX));
    c.variant = a[3].as_text() == "arida" ? "arida" : "";
    c.t = now();
    world_crashes[id] = c;
    for (const auto& [peer, e] : peers)
        if (e.planet.value_or(0) == planet)
            send(peer, "z2_crash", {NetValue(planet), NetValue(id), NetValue(glm::vec3(spot)), NetValue(c.seed),
                                    NetValue(c.variant), NetValue(0.0)});
}

void Net::srv_ask_crash_done(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    if (!_sender_on(from, planet)) return;
    auto it = world_crashes.find(id);
    if (it == world_crashes.end() || it->second.done || it->second.planet != planet) return;
    if (_too_far(from, it->second.spot, REACH_LIMIT)) return;
    it->second.done = true;
    for (const auto& [peer, e] : peers)
        if (e.planet.value_or(0) == planet)
            send(peer, "z2_crash_done", {NetValue(planet), NetValue(id), NetValue(int64_t(from))});
    _crash_loot(it->second);
}

void Net::_crash_loot(const CrashRecord& crash) {
    // Seeded by the crash: the same crash scatters the same piles.
    engine::Rng rng(int64_t(engine::hash_ints({crash.seed, 77})));
    const SurfaceFrame f = SurfaceFrame::at(crash.spot);
    const int64_t planet = crash.planet;
    for (const CrashedPod::CargoRow& row : CrashedPod::cargo_list(rng)) {
        for (const int take : CrashLoot::piles(row.count, rng)) {
            const double angle = rng.randf_range(0.0, TAU);
            const double d = rng.randf_range(PILE_NEAR, PILE_FAR);
            const glm::dvec3 pos = crash.spot + f.up * PILE_LIFT + f.along(angle) * d;
            const int64_t id = _next_crash_loot_id();
            world_drops[crash.planet][id] = DropRecord{row.item, take, pos, now()};
            for (const auto& [peer, e] : peers)
                if (e.planet.value_or(0) == planet)
                    send(peer, "put_drop", {NetValue(planet), NetValue(id), NetValue(int64_t(row.item)),
                                            NetValue(int64_t(take)), NetValue(glm::vec3(pos))});
        }
    }
}

void Net::_send_crashes(int peer) {
    _forget_old_crashes();
    const double t = now();
    // Every planet's: a client shows only its own planet's.
    for (const auto& [id, c] : world_crashes)
        if (!c.done)
            send(peer, "z2_crash", {NetValue(int64_t(c.planet)), NetValue(id), NetValue(glm::vec3(c.spot)),
                                    NetValue(c.seed), NetValue(c.variant), NetValue(std::max(t - c.t, 0.0))});
}

// ---------------------------------------------------------------- client

void Net::cli_crash(const NetArgs& a) {
    World* w = client_world();
    if (!w) return;
    w->spawn_net_crash(a[0].as_int(-1), a[1].as_int(-1), glm::dvec3(a[2].as_vector()), a[3].as_int(0), a[4].as_text(),
                       a[5].as_real(-1.0));
}

void Net::cli_crash_done(const NetArgs& a) {
    World* w = client_world();
    if (!w || a[0].as_int(-1) != w->blocks().planet_index()) return;
    w->net_crash_done(a[1].as_int(-1), a[2].as_int(-1) == local_id());
}
