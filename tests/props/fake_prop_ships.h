#pragma once
// The tests' ships for launch pads: every spawn succeeds and is kept in
// order (the test may stand a marker there), every server ask is kept as
// (planet, pad id).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "props/prop_ships.h"

struct FakePropShips final : PropShips {
    std::vector<glm::dvec3>& spawned;
    std::vector<std::pair<int, int64_t>>& asked;
    std::function<void(const glm::dvec3& at)> on_spawn;
    FakePropShips(std::vector<glm::dvec3>& spawns, std::vector<std::pair<int, int64_t>>& asks)
        : spawned(spawns), asked(asks) {}
    bool spawn_ship(const glm::dvec3& at) override {
        spawned.push_back(at);
        if (on_spawn) on_spawn(at);
        return true;
    }
    void ask_ship_build(int planet, int64_t pad_id) override { asked.emplace_back(planet, pad_id); }
};
