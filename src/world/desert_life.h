#pragma once
// What the desert's life pass asks of the creatures: a flytrap grown where
// the chunk's seed puts one, and the spawn guard the flytraps keep out of.
// The game links the creatures' (app/creature_links.cpp); a World installed
// without the creatures grows no flytrap and keeps no guard.
#include <glm/vec3.hpp>

class DesertLife {
public:
    virtual ~DesertLife() = default;
    virtual void make_flytrap(const glm::dvec3& at) = 0;
    virtual bool in_safe_spawn(const glm::dvec3& at) const = 0;
};
