#pragma once
// Whether it will be night at a point of the planet a while from now, read
// from the sky's own clock run forward on a copy. On a small planet a bed
// 100 m off sees its dusk and its morning up to a minute or two before or
// after the bot's own place.
#include <glm/vec3.hpp>

class SkyClock;

class NightAhead {
public:
    static constexpr double STEP = 2.0;  // seconds of clock a step runs forward
    // The sun stands below the night's line at `up` `seconds` from now
    // (counted in steps).
    static bool dark_after(const SkyClock& clock, const glm::dvec3& up, double seconds);
};
