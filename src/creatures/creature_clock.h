#pragma once
// The sky clock as the animals read it: the sun's height and way, the day
// and its length, the time of day. The game links it to its sky part
// (app/creature_links.cpp); a World installed without the sky has none, and
// then the night watch and the comets stay off, the sun stands high, day 0
// lasts the default length.
#include <cstdint>

#include <glm/vec3.hpp>

class CreatureClock {
public:
    virtual ~CreatureClock() = default;
    virtual double sun_height(const glm::dvec3& up) const = 0;
    virtual glm::dvec3 sun_dir() const = 0;
    virtual int64_t day_number() const = 0;
    virtual double day_length() const = 0;
    virtual double time_of_day() const = 0;
};
