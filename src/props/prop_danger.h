#pragma once
// What a bed fears: a live hostile within a radius of a point. The game's
// creatures link implements it (app/); a World without creatures holds none.
#include <glm/vec3.hpp>

struct PropDanger {
    virtual ~PropDanger() = default;
    virtual bool zombie_near(const glm::dvec3& at, double radius) = 0;
};
