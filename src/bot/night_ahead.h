#pragma once
// How long the night lasts yet at a point of the planet, read from the sky's
// own clock run forward on a copy. On a small planet a bed 100 m off sees
// its morning up to a minute or two before or after the bot's own place.
#include <glm/vec3.hpp>

class SkyClock;

class NightAhead {
public:
    static constexpr double STEP = 2.0;  // seconds of clock a step runs forward
    // Seconds until the sun stands above the night's line at `up`, counted
    // in steps and at most `horizon`; 0 when it is day there now.
    static double seconds_left(const SkyClock& clock, const glm::dvec3& up, double horizon);
};
