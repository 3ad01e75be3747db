#pragma once
// Something the hand can strike: a creature, another player's hit box, a
// placed lamp or a wild mushroom.
#include <glm/vec3.hpp>

class HandStrikeable {
public:
    virtual ~HandStrikeable() = default;
    virtual void take_damage(double amount, const glm::dvec3& from) = 0;
    // Bare hands do not harm it (aliens, zombies and their robot kin).
    // Optional: everything else answers no, and so clashes with no saber.
    virtual bool needs_tool() const { return false; }
    // A saber against it clashes (guard robots and the creatures that need a tool).
    virtual bool saber_clashes() const { return needs_tool(); }
};
