#pragma once
// The solar system's side of the game scene: the hero's own ship made again
// on a planet visited before, the server told of the new planet online, and
// the scene's Player carried along (its place and facing) in a ship that
// changes planets.
#include "sky/solar_system_world.h"

class Net;
class SceneShips;
class World;

class ScenePlanetSwitch final : public SolarSystemWorld {
public:
    // Offline (no Net) the server is told nothing.
    ScenePlanetSwitch(World& world, SceneShips& ships, Net* net) : _world(world), _ships(ships), _net(net) {}

    void respawn_ship(const glm::dvec3& at) override;
    void planet_changed(int index) override;
    std::optional<std::pair<glm::dvec3, glm::dvec3>> player_pose() const override;
    void place_player(const glm::dvec3& pos, const glm::dvec3& fwd) override;
    engine::Node* player_node() override;

private:
    World& _world;
    SceneShips& _ships;
    Net* _net;
};
