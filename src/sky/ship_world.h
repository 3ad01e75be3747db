#pragma once
// What the ships' part needs of the game scene: the network game (is it one,
// this client's account, a ship given back), the tutorial, the spots file's
// key, the hero (its node, as a rider, taking the seat), the solar system,
// the HUD's piloting mode and the planet's derelict site. The game's ships
// link implements it (app/), and is told once the World has started so it
// can join the scene's later parts (the props, the solar system).
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

class Ship;
class ShipRider;
class ShipsPart;
class SolarSystem;
class World;
namespace engine {
class Node;
}

struct ShipWorld {
    virtual ~ShipWorld() = default;
    virtual bool online() const = 0;
    // Online: this client's account, and a ship it gives back to the server.
    virtual int64_t account() const = 0;
    virtual void send_release(int64_t sid) = 0;
    virtual bool tutorial() const = 0;
    // The key of this world's entries in the spots file.
    virtual std::string spots_key() const = 0;
    // The hero's node, or null; and the hero as a rider (null: the node itself).
    virtual engine::Node* local_player() = 0;
    virtual ShipRider* local_rider() = 0;
    virtual SolarSystem* system() = 0;
    virtual void piloting(bool on) = 0;
    // The hero takes the seat of a ship the server gave it.
    virtual void board(Ship& ship) = 0;
    // Random landing points keep away from it; zero when the planet has none.
    virtual glm::dvec3 derelict_site() const = 0;
    // The World has started: the scene's links made after it can be joined.
    virtual void ships_started(World& world, ShipsPart& ships) = 0;
};
