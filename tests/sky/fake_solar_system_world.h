#pragma once
// The tests' side of a planet switch: the ships remade, the planets the
// server is told of and the places the player is put are kept in order; the
// player's pose and node are what the test set (none unless told).
#include <optional>
#include <utility>
#include <vector>

#include "sky/solar_system_world.h"

struct FakeSolarSystemWorld final : SolarSystemWorld {
    std::vector<glm::dvec3> respawned;
    std::vector<int> asked;
    std::optional<std::pair<glm::dvec3, glm::dvec3>> pose;
    std::vector<std::pair<glm::dvec3, glm::dvec3>> placed;
    engine::Node* node = nullptr;

    void respawn_ship(const glm::dvec3& at) override { respawned.push_back(at); }
    void planet_changed(int index) override { asked.push_back(index); }
    std::optional<std::pair<glm::dvec3, glm::dvec3>> player_pose() const override { return pose; }
    void place_player(const glm::dvec3& pos, const glm::dvec3& fwd) override { placed.emplace_back(pos, fwd); }
    engine::Node* player_node() override { return node; }
};
