#pragma once
// What the hero asks of a ship's pilot seat: where the seat is, whether
// someone pilots the ship, whether it is a mirror of another client's ship,
// and taking the pilot in. The ship implements it beside its node; its own
// flight and deck are the ship's business.
#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

namespace engine {
class Node;
}

class PilotSeat {
public:
    virtual ~PilotSeat() = default;
    virtual glm::dvec3 seat_global() const = 0;
    virtual bool piloted() const = 0;
    // The network id of a mirrored ship, 0 for a ship of this client.
    virtual int64_t seat_net_id() const = 0;
    // This client drives the mirrored ship.
    virtual bool driven_here() const = 0;
    // The ship takes its pilot: its camera becomes current and it becomes
    // the followed body.
    virtual void enter(engine::Node& hero) = 0;
    // The seated pilot's keys: "exit_ship" (R), "next_target" (Tab),
    // "autopilot" (Z), "refuel" (G); other actions are no command.
    virtual void pilot_command(std::string_view action) = 0;
};
