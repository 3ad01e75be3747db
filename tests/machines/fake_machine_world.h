#pragma once
// The tests' machine world: the player, the storm, the day's length and the
// camera are what the test set (no player, calm, no sky, no camera unless
// told), no container panel shows a prop unless the test names it, and the
// items crafted and the station box redraws are recorded.
#include <optional>
#include <vector>

#include "machines/machine_world.h"

struct FakeMachineWorld final : MachineWorld {
    PropUser* player = nullptr;
    double storm_amount = 0.0;
    double day_seconds = 0.0;
    std::optional<glm::dvec3> camera;
    const PlacedProp* pod = nullptr;
    std::vector<int> crafted;
    int station_redraws = 0;

    PropUser* local_player() override { return player; }
    double storm() const override { return storm_amount; }
    double day_length() const override { return day_seconds; }
    void mark_crafted(int item) override { crafted.push_back(item); }
    void refresh_station_out() override { ++station_redraws; }
    bool pod_shows(const PlacedProp& prop) const override { return pod == &prop; }
    std::optional<glm::dvec3> camera_position() const override { return camera; }
};
