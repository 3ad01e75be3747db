#pragma once
// The ships' part of the World: where ships may land (free spots, rings
// around a taken one, a random dry point), the ships mirrored from the
// server's rows, and the links every ship it makes gets (the solar system,
// the local player, the HUD's piloting mode, the spots file and its key).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "sky/ship_world.h"
#include "world/net_ship_mirror.h"
#include "world/world_component.h"

class Ship;
class ShipRider;
class SolarSystem;
namespace engine {
class Node;
}

class ShipsPart final : public WorldComponent, public NetShipMirror {
public:
    static constexpr double SHIP_CLEAR = 16.0;      // another ship this near takes a spot
    static constexpr double RING_STEP = 18.0;
    static constexpr double RING_MAX = 400.0;
    static constexpr double SPAWN_GUARD_SIDE = 110.0;
    static constexpr double DERELICT_CLEAR = 80.0;
    static constexpr int RANDOM_TRIES = 60;

    // What the part needs of the game scene, set once by the ships link
    // before the World starts (returns the one it replaces); without one the
    // part runs offline with no hero, solar system or spots key.
    std::unique_ptr<ShipWorld> set_ship_world(std::unique_ptr<ShipWorld> links);
    ShipWorld* ship_world() const { return _links.get(); }
    std::filesystem::path spots_path;  // empty: no spots file
    // Tests replace the ground under a ship (a flat sphere); the World's
    // block columns otherwise.
    std::function<double(const glm::dvec3&)> ground_radius;

    std::string_view component_name() const override { return "ships"; }
    void start(World& world) override;
    void stop(World& world) override;

    bool online() const { return _links && _links->online(); }
    bool tutorial() const { return _links && _links->tutorial(); }
    void send_release(int64_t sid) const {
        if (_links) _links->send_release(sid);
    }
    const std::filesystem::path& spots_file() const { return spots_path; }
    std::string spots_key() const { return _links ? _links->spots_key() : std::string("sp_"); }

    // Makes a ship under the World at `at`, upright, linked to the hero and
    // the solar system; the scene's offline ship and every mirrored one.
    Ship* make_ship(const glm::dvec3& at, const std::string& name = "Ship");

    // Landing.
    bool landing_free(const glm::dvec3& p, const engine::Node* me) const;
    glm::dvec3 free_landing_point(const glm::dvec3& p, const engine::Node* me) const;
    glm::dvec3 random_landing_point();
    static bool in_spawn_guard(const glm::dvec3& p);

    // NetShipMirror: the World checks the server's rows, the ships follow them.
    int active_planet() const override;
    engine::Node* make_ship(int64_t sid) override;
    bool driven_here(engine::Node& ship) const override;
    bool local_inside(engine::Node& ship) const override;
    bool piloted(engine::Node& ship) const override;
    void apply(engine::Node& ship, const NetShipRow& row, bool snap) override;
    void follow_to_planet(engine::Node& ship, const NetShipRow& row) override;
    void take_aboard(engine::Node& ship) override;
    void release(engine::Node& ship) override;
    void take_seat(engine::Node& ship, engine::Node& player) override;
    Ship* net_ship(int64_t sid) const;

private:
    double _ground(const glm::dvec3& p) const;
    std::unique_ptr<ShipWorld> _links;
    World* _world = nullptr;
    int64_t _random_calls = 0;
};
