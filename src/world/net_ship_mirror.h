#pragma once
// The World's mirrored ships: rows from the server (owner account, planet,
// position, rotation quaternion, flight phase, target planet) checked at the
// World's boundary and handed to the ship subsystem, which makes, moves and
// frees the mirror nodes. Until a ship subsystem installs its side the World
// only checks the rows and forgets ships whose nodes are gone.
#include <cstdint>
#include <optional>
#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Node;
}

struct NetShipRow {
    static constexpr size_t MIN_VALUES = 11;
    int64_t owner_acc = 0;
    int planet = 0;
    glm::dvec3 position{0.0};
    glm::dquat rotation{1.0, 0.0, 0.0, 0.0};  // normalised
    int phase = 0;
    int target = 0;

    // None for a row of fewer than 11 values, a planet outside 0..5, a value
    // that is not finite or a quaternion too short to normalise.
    static std::optional<NetShipRow> parse(std::span<const double> values);
};

class NetShipMirror {
public:
    virtual ~NetShipMirror() = default;
    // The active planet's index.
    virtual int active_planet() const = 0;
    // A new mirror "NetShip%d" under the World, or null.
    virtual engine::Node* make_ship(int64_t sid) = 0;
    // The local player drives it, or stands inside it.
    virtual bool driven_here(engine::Node& ship) const = 0;
    virtual bool local_inside(engine::Node& ship) const = 0;
    virtual bool piloted(engine::Node& ship) const = 0;
    // The row's transform, phase and target; at once when snapping.
    virtual void apply(engine::Node& ship, const NetShipRow& row, bool snap) = 0;
    // The solar system follows a ship the local player is in to its planet.
    virtual void follow_to_planet(engine::Node& ship, const NetShipRow& row) = 0;
    // The server has the local player aboard: it stands inside (on the
    // lower deck when this copy had it outside).
    virtual void take_aboard(engine::Node& ship) = 0;
    // Before the node is freed: a pilot let out, the local player's aboard link cleared.
    virtual void release(engine::Node& ship) = 0;
    // The server gave this client the seat.
    virtual void take_seat(engine::Node& ship, engine::Node& player) = 0;
};
