/*
 * Passes the solar system's planet-change calls on to the ships, the net link and the scene's
 * Player. The Player is looked up afresh when asked for, so a scene without one gives nullopt or
 * null and moves nothing.
 */
#include "app/scene_planet_switch.h"
#include "app/scene_ships.h"
#include "app/scene_sibling.h"

#include "net/net.h"
#include "player/player.h"
#include "sky/ship_rider.h"
#include "world/world.h"

void ScenePlanetSwitch::respawn_ship(const glm::dvec3& at) { _ships.make_own_ship(at); }

void ScenePlanetSwitch::planet_changed(int index) {
    if (_net) _net->planet_changed(index);
}

std::optional<std::pair<glm::dvec3, glm::dvec3>> ScenePlanetSwitch::player_pose() const {
    const Player* p = scene_sibling<Player>(_world, "Player");
    if (!p) return std::nullopt;
    return std::make_pair(p->position_d(), p->look().forward());
}

void ScenePlanetSwitch::place_player(const glm::dvec3& pos, const glm::dvec3& fwd) {
    // Goes through the same rider adapter the ships use, so setting the facing also runs the
    // player's apply_basis.
    if (ShipRider* r = _ships.local_rider()) {
        r->set_rider_position(pos);
        r->set_rider_forward(fwd);
    }
}

engine::Node* ScenePlanetSwitch::player_node() { return scene_sibling<Player>(_world, "Player"); }
