#pragma once
// What rooted and fixed hazards (a flytrap's bite, a turret's shot) ask of
// the one hero they aim at: where it stands, the harm with its cause, the
// hold on its legs, a notice on its screen and what a dismantling gives it.
// The hero implements it; a hazard holds the hero as a node and finds this
// on it.
#include <string_view>

#include <glm/vec3.hpp>

#include "world/item_ids.h"

class Prey {
public:
    virtual ~Prey() = default;
    virtual glm::dvec3 prey_position() const = 0;
    // `from` zero: no attacker position (the hero's own damage rules apply either way).
    virtual void prey_damage(double amount, const glm::dvec3& from) = 0;
    virtual void prey_cause(std::string_view cause) = 0;
    virtual void prey_slow(double seconds, std::string_view why) = 0;
    virtual void prey_notice(std::string_view text) = 0;
    virtual void prey_give(ItemId item, int count) = 0;
};
