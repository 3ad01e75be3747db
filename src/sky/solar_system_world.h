#pragma once
// What a planet switch needs of the game scene: the player's parked ship
// made again, the server asked for the new planet's world online, and the
// local player carried along in a ship that changes planets. The game's
// ships link implements it (app/) once the World has started.
#include <optional>
#include <utility>

#include <glm/vec3.hpp>

namespace engine {
class Node;
}

struct SolarSystemWorld {
    virtual ~SolarSystemWorld() = default;
    // The player's parked ship, made again at a stored position.
    virtual void respawn_ship(const glm::dvec3& at) = 0;
    // Online: asks the server for the new planet's world.
    virtual void planet_changed(int index) = 0;
    // The local player's place and facing, for a passenger's ride; none without a hero.
    virtual std::optional<std::pair<glm::dvec3, glm::dvec3>> player_pose() const = 0;
    virtual void place_player(const glm::dvec3& pos, const glm::dvec3& fwd) = 0;
    // The node the World follows when it follows none; null without a hero.
    virtual engine::Node* player_node() = 0;
};
