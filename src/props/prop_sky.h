#pragma once
// What a bed needs of the sky: the sun's height over a local up, and setting
// the time of day (applied at once). The game's sky link implements it (app/);
// a World without a sky holds none, and its beds and solar panels go without.
#include <glm/vec3.hpp>

struct PropSky {
    virtual ~PropSky() = default;
    virtual double sun_height(const glm::dvec3& up) = 0;
    virtual void set_time_of_day(double time_of_day) = 0;
};
