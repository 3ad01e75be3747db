#pragma once
// The tests' storm effects: each effect a strike asks for is counted, the
// reported cells are kept, and a thunder plays only once `thunder_built` is
// set (else it is dropped, as one the worker has not built yet).
#include <utility>
#include <vector>

#include "sky/storm_effects.h"

class FakeStormEffects final : public StormEffects {
public:
    void hit_player(const glm::dvec3&) override { ++player_hits; }
    void hit_creatures(const glm::dvec3&, double, double) override { ++creature_calls; }
    void report_cells(int64_t id, const std::vector<SkyCell>& cells) override { reports.emplace_back(id, cells); }
    void prewarm_thunder() override { ++prewarms; }
    void start_crackle(engine::Node3D&) override { ++crackles; }
    bool play_thunder(int, int, double, double) override {
        (thunder_built ? played : dropped)++;
        return thunder_built;
    }

    int player_hits = 0, creature_calls = 0, prewarms = 0, crackles = 0, played = 0, dropped = 0;
    std::vector<std::pair<int64_t, std::vector<SkyCell>>> reports;
    bool thunder_built = false;
};
