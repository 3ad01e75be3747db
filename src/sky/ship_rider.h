#pragma once
// What a ship needs of the local player it carries and seats: its body's
// place, speed and facing, which ship it stands in, the two deck flags the
// player's own step reads (standing on a deck, climbing the ladder), and
// being put beside the seat when the pilot gets up. The hero implements it
// (or an adapter over it); tests give their own.
#include "engine/physics/physics_types.h"

#include <glm/vec3.hpp>

namespace engine {
class Node;
}

class ShipRider {
public:
    virtual ~ShipRider() = default;
    // The body's origin: FEET above its feet.
    virtual glm::dvec3 rider_position() const = 0;
    virtual void set_rider_position(const glm::dvec3& p) = 0;
    virtual glm::dvec3 rider_velocity() const = 0;
    virtual void set_rider_velocity(const glm::dvec3& v) = 0;
    virtual glm::dvec3 rider_forward() const = 0;
    virtual void set_rider_forward(const glm::dvec3& f) = 0;
    virtual engine::Node* rider_aboard() const = 0;
    virtual void set_rider_aboard(engine::Node* ship) = 0;
    virtual void set_ship_floor_time(double seconds) = 0;
    virtual void set_ship_ladder(bool on) = 0;
    // Told once the ship has put the pilot beside the seat.
    virtual void leave_ship() = 0;
    // The collision body the ship must not push (engine::NO_BODY for none).
    virtual engine::BodyId rider_body() const = 0;
    // The node that stands for the rider in the scene (the World follows it).
    virtual engine::Node* rider_node() = 0;
};
