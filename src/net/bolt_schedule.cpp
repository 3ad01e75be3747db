/*
 * Counts down to each eligible player's next lightning strike and keeps the bolts made, so that a
 * later report can be matched to one. A tick first drops expired bolts, then rebuilds the
 * countdown table from the players who qualify now.
 */
#include "net/bolt_schedule.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "sky/planet_table.h"
#include "sky/sky_clock.h"
#include "sky/storm.h"

std::vector<ScheduledBolt> BoltSchedule::tick(double step, double now, const SkyClock& clock,
                                              const std::vector<BoltPlayer>& players) {
    std::vector<ScheduledBolt> made;
    for (auto it = _kept.begin(); it != _kept.end();)
        it = now - it->second.made > KEEP ? _kept.erase(it) : std::next(it);
    std::map<int, double> still;
    for (const BoltPlayer& p : players) {
        if (!clock.is_raining() || p.planet < 0 || p.planet >= PlanetTable::COUNT) continue;
        if (!SkyClock::planet_has_weather(PlanetTable::profile_of(p.planet))) continue;
        const double r = glm::length(p.pos);
        if (!(r > 1.0) || !std::isfinite(r)) continue;
        // A player skipped here is not copied to the new table, so daylight also discards the
        // running countdown.
        if (clock.sun_height(p.pos / r) >= 0.0) continue;
        auto it = _countdown.find(p.peer);
        double left = it != _countdown.end() ? it->second : _rng.randf_range(FIRST_MIN, FIRST_MAX);
        left -= step;
        if (left <= 0.0) {
            // Any overshoot is dropped: with 0.05 s left and a step of 0.1 s, the bolt falls now
            // and a fresh wait is drawn.
            left = _rng.randf_range(storm::BOLT_MIN, storm::BOLT_MAX);
            ScheduledBolt b{_next_id++, p.planet, storm::pick_bolt_dir(p.pos, _rng), p.peer, now};
            _kept[b.id] = b;
            made.push_back(b);
        }
        still[p.peer] = left;
    }
    // A player out of the storm starts over with a first strike.
    _countdown = std::move(still);
    return made;
}

const ScheduledBolt* BoltSchedule::find(int64_t id, int peer, int planet, double now) const {
    const auto it = _kept.find(id);
    if (it == _kept.end()) return nullptr;
    const ScheduledBolt& b = it->second;
    // Age is tested again because only tick removes old bolts. The pointer returned leads into the
    // kept table and dies when tick erases that bolt.
    if (b.by != peer || b.planet != planet || now - b.made > KEEP) return nullptr;
    return &b;
}
