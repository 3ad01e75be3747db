#pragma once
// Something an energy shot can strike: a creature, another player's hit box.
// A target that offers take_shot gets the shot (creatures forward it to the
// server online); otherwise take_damage, unless it is a placed prop.
#include <optional>

#include <glm/vec3.hpp>

#include "creatures/head_shots.h"

class ShotTarget {
public:
    virtual ~ShotTarget() = default;
    // False: the target does not take shots, take_damage is tried next.
    virtual bool take_shot(double amount, const glm::dvec3& from) = 0;
    // The shape the head rule reads; none: never a head hit.
    virtual std::optional<HeadShape> head_shape() const = 0;
    // Optional: only a target without take_shot is asked, and none of the
    // game's targets (creatures, hit boxes) is one, so "not taken" is right.
    virtual bool take_damage_from_shot(double /*amount*/, const glm::dvec3& /*from*/) { return false; }
    // Optional: a creature or a hit box is no placed prop.
    virtual bool is_placed_prop() const { return false; }
    // max_health, else health, else the kind's table strength. Optional: a
    // target without a figure of its own (another player's hit box) has none.
    virtual std::optional<double> strength() const { return std::nullopt; }
};
