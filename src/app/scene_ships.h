#pragma once
// The ships' side of the game scene: the Net node online (its account, the
// ships given back), the tutorial flag, the spots file's key (the server
// and account online, the save slot offline), the scene's Player as the
// rider the ships carry and seat, the solar system, the HUD's piloting mode
// and the creatures' derelict site. Once the World has started it joins the
// props' ship pad and the solar system's planet switch.
#include <memory>

#include "sky/ship_world.h"

class Net;
class Player;
class PlayerRider;

class SceneShips final : public ShipWorld {
public:
    SceneShips(World& world, Net* net, ShipsPart& part);
    ~SceneShips() override;

    bool online() const override;
    int64_t account() const override;
    void send_release(int64_t sid) override;
    bool tutorial() const override;
    std::string spots_key() const override;
    engine::Node* local_player() override;
    ShipRider* local_rider() override;
    SolarSystem* system() override;
    void piloting(bool on) override;
    void board(Ship& ship) override;
    glm::dvec3 derelict_site() const override;
    void ships_started(World& world, ShipsPart& ships) override;

    // The hero's own offline ship made at a point, the solar system's ship.
    bool make_own_ship(const glm::dvec3& at);

private:
    Player* _hero() const;

    World& _world;
    Net* _net;
    ShipsPart& _part;
    // The adapter follows the scene's Player, made again when the node changes.
    std::unique_ptr<PlayerRider> _rider;
};
