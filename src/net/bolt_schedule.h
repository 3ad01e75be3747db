#pragma once
// The dedicated server's lightning: while its clock rains, every player on a
// planet with weather whose place has night gets a strike now and then
// (first after 3 to 10 s, then every 14 to 34 s) somewhere around the last
// position it reported. Each bolt is numbered and kept 40 s for the owner's
// report of the cells it cleared.
#include <cstdint>
#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"

class SkyClock;

struct BoltPlayer {
    int peer = 0;
    int planet = -1;
    glm::dvec3 pos{0.0};
};

struct ScheduledBolt {
    int64_t id = 0;
    int planet = 0;
    glm::dvec3 dir{0.0};
    int by = 0;  // the player it was made for, who owns its edits
    double made = 0.0;
};

class BoltSchedule {
public:
    static constexpr double FIRST_MIN = 3.0, FIRST_MAX = 10.0;
    static constexpr double KEEP = 40.0;

    explicit BoltSchedule(int64_t seed = 0) : _rng(seed) {}
    // One server tick; returns the bolts made in it.
    std::vector<ScheduledBolt> tick(double step, double now, const SkyClock& clock,
                                    const std::vector<BoltPlayer>& players);
    // The bolt `id` made for `peer` on `planet` in the last 40 s, or none.
    const ScheduledBolt* find(int64_t id, int peer, int planet, double now) const;
    size_t kept() const { return _kept.size(); }

private:
    engine::Rng _rng;
    std::map<int, double> _countdown;  // per peer
    std::map<int64_t, ScheduledBolt> _kept;
    int64_t _next_id = 1;
};
