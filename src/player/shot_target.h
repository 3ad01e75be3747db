#pragma once
// Something an energy shot can strike: a creature, another player's hit box.
// A target that offers take_shot gets the shot (creatures forward it to the
// server online); otherwise take_damage, unless it is a placed prop.
#include <optional>

#include <glm/vec3.hpp>

#include "player/head_shots.h"

class ShotTarget {
public:
    virtual ~ShotTarget() = default;
    // False: the target does not take shots, take_damage is tried next.
    virtual bool take_shot(double /*amount*/, const glm::dvec3& /*from*/) { return false; }
    virtual bool take_damage_from_shot(double /*amount*/, const glm::dvec3& /*from*/) { return false; }
    virtual bool is_placed_prop() const { return false; }
    // The shape the head rule reads; none: never a head hit.
    virtual std::optional<HeadShape> head_shape() const { return std::nullopt; }
    // max_health, else health, else the kind's table strength.
    virtual std::optional<double> strength() const { return std::nullopt; }
};
