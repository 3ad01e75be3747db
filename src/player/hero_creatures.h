#pragma once
// What the hero's horn and a dropped grass tuft ask of the creatures: the
// owned Kvarra warriors within range flee, the chickens near a point come to
// feed. The game links the creatures part (app/creature_links.cpp) once the
// hero's hands exist; until then, and in a scene without the creatures, the
// horn scares none and a tuft calls none.
#include <glm/vec3.hpp>

class HeroCreatures {
public:
    virtual ~HeroCreatures() = default;
    // Answers how many fled for the seconds given.
    virtual int scare_warriors(double range_m, double seconds) = 0;
    virtual void call_chickens(const glm::dvec3& at, double within) = 0;
};
