#pragma once
// The sounds props make: a door or gate swung open or shut at a point. The
// game's audio link implements it (app/); without sound props are silent.
#include <glm/vec3.hpp>

struct PropSounds {
    virtual ~PropSounds() = default;
    virtual void door_swung(const glm::dvec3& at, bool gate, bool open) = 0;
};
