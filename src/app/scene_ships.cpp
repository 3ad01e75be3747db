/*
 * Connects the ships to the hero, the net link, the HUD and the solar system. Scene nodes are
 * looked up at the moment of the call, so a missing one turns the call into a no-op, null or a
 * default. Once the ships start, ships_started gives the props part and the solar system adapters
 * that lead back to make_own_ship; these hold a plain reference to this object, so it must outlive
 * their use.
 */
#include "app/scene_ships.h"
#include "app/scene_planet_switch.h"
#include "app/scene_sibling.h"

#include "creatures/creatures_part.h"
#include "engine/physics/character_body.h"
#include "engine/render/camera_3d.h"
#include "frontend/save.h"
#include "net/net.h"
#include "player/player.h"
#include "props/props_part.h"
#include "sky/ship.h"
#include "sky/ship_rider.h"
#include "sky/ship_spots.h"
#include "sky/ships_part.h"
#include "sky/solar_system.h"
#include "ui/hud.h"
#include "world/world.h"

// The launch pads' ships: offline the hero's own, online the server's
// (without a server link the ask goes nowhere).
class ShipsOfProps final : public PropShips {
public:
    ShipsOfProps(SceneShips& ships, Net* net) : _ships(ships), _net(net) {}
    bool spawn_ship(const glm::dvec3& at) override { return _ships.make_own_ship(at); }
    void ask_ship_build(int planet, int64_t pad_id) override {
        if (_net) _net->ask_ship_build(planet, pad_id);
    }

private:
    SceneShips& _ships;
    Net* _net;
};

// The hero seen as the rider of a ship.
class PlayerRider final : public ShipRider {
public:
    explicit PlayerRider(Player& p) : _p(p) {}
    glm::dvec3 rider_position() const override { return _p.position_d(); }
    void set_rider_position(const glm::dvec3& at) override { _p.set_position_d(at); }
    glm::dvec3 rider_velocity() const override { return _p.velocity; }
    void set_rider_velocity(const glm::dvec3& v) override { _p.velocity = v; }
    glm::dvec3 rider_forward() const override { return _p.look().forward(); }
    void set_rider_forward(const glm::dvec3& f) override {
        _p.look().set_forward(f);
        _p.apply_basis();
    }
    engine::Node* rider_aboard() const override { return _p.aboard; }
    void set_rider_aboard(engine::Node* ship) override { _p.aboard = ship; }
    void set_ship_floor_time(double s) override { _p.ship_floor_t = s; }
    void set_ship_ladder(bool on) override { _p.ship_ladder = on; }
    void leave_ship() override { _p.leave_ship(); }
    engine::BodyId rider_body() const override { return _p.body() ? _p.body()->id() : engine::NO_BODY; }
    engine::Node* rider_node() override { return &_p; }

private:
    Player& _p;
};

SceneShips::SceneShips(World& world, Net* net, ShipsPart& part) : _world(world), _net(net), _part(part) {}
SceneShips::~SceneShips() = default;

Player* SceneShips::_hero() const { return scene_sibling<Player>(_world, "Player"); }

bool SceneShips::online() const { return _net && _net->is_net(); }

int64_t SceneShips::account() const { return _net ? _net->account : int64_t(0); }

void SceneShips::send_release(int64_t sid) {
    if (_net) _net->ask_ship_release(sid);
}

bool SceneShips::tutorial() const { return _world.tutorial_present; }

std::string SceneShips::spots_key() const {
    // A net link alone is not enough: while is_net() is false the key comes from the save slot, as
    // offline.
    if (_net && _net->is_net()) return ShipSpots::key_online(_net->host(), _net->account);
    const Player* p = _hero();
    // No player or no save gives an empty slot name, which still goes through key_offline.
    return ShipSpots::key_offline(p && p->save ? p->save->current_slot : std::string());
}

engine::Node* SceneShips::local_player() { return _hero(); }

ShipRider* SceneShips::local_rider() {
    Player* p = _hero();
    if (!p) return nullptr;
    // The adapter holds a reference to one Player, so another node needs a new adapter. Making it
    // destroys the old one, so a pointer returned earlier must not be kept across a change of
    // Player.
    if (!_rider || _rider->rider_node() != p) _rider = std::make_unique<PlayerRider>(*p);
    return _rider.get();
}

SolarSystem* SceneShips::system() { return scene_sibling<SolarSystem>(_world, "SolarSystem"); }

void SceneShips::piloting(bool on) {
    if (HUD* hud = scene_sibling<HUD>(_world, "HUD")) hud->set_piloting(on);
}

void SceneShips::board(Ship& ship) {
    if (Player* p = _hero()) p->enter_ship(ship);
}

glm::dvec3 SceneShips::derelict_site() const {
    const CreaturesPart* c = _world.part<CreaturesPart>();
    // The zero vector is the answer both without a creatures part and with an empty derelict, so a
    // caller cannot tell the two apart.
    return c && !c->derelict().empty() ? c->derelict().origin() : glm::dvec3(0.0);
}

bool SceneShips::make_own_ship(const glm::dvec3& at) {
    Ship* s = _part.make_ship(at);
    // False means only that the part made no ship. Without a solar system the ship is still made
    // and the result is true; with one, the newest ship becomes the system's ship.
    if (!s) return false;
    if (SolarSystem* sys = scene_sibling<SolarSystem>(_world, "SolarSystem")) sys->ship = s;
    return true;
}

void SceneShips::ships_started(World& world, ShipsPart&) {
    if (auto* props = world.part<PropsPart>()) {
        props->services().ships = std::make_unique<ShipsOfProps>(*this, _net);
    }
    // Links already set are left in place, unlike the pad's service above, which is replaced on
    // each call.
    SolarSystem* sys = scene_sibling<SolarSystem>(world, "SolarSystem");
    if (sys && !sys->world_links()) sys->set_world_links(std::make_unique<ScenePlanetSwitch>(world, *this, _net));
}
