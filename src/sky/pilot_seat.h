#pragma once
// What the hero asks of a ship's pilot seat: where the seat is, whether
// someone pilots the ship, whether it is a mirror of another client's ship,
// and taking the pilot in and letting it out. The ship implements it beside
// its node; its own flight and deck are the ship's business.
#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {
class Node;
}

class PilotSeat {
public:
    virtual ~PilotSeat() = default;
    virtual glm::dvec3 seat_global() const = 0;
    virtual bool seat_taken() const = 0;
    // The network id of a mirrored ship, 0 for a ship of this client.
    virtual int64_t seat_net_id() const { return 0; }
    // This client drives the mirrored ship.
    virtual bool seat_driven_here() const { return false; }
    // The ship takes its pilot: its camera becomes current and it becomes
    // the followed body.
    virtual void take_pilot(engine::Node& hero) = 0;
    // The pilot gets up: the ship puts it beside the seat and tells it.
    virtual void release_pilot() {}
};
