#pragma once
// The sky clock. Until days pass it holds a fixed time of day: the sun stands
// where that time puts it, there is no weather, and the night look is only
// remembered. The World's look lights the sun from sun_direction().
#include <cmath>
#include <cstdint>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/node.h"
#include "planet/planet_profile.h"

class Sky final : public engine::Node {
public:
    Sky() : engine::Node("Sky") {}

    double day_length = 900.0;
    double time_of_day = 0.27;  // [0, 1): the first half is the day
    int64_t day = 0;
    bool _no_weather = false;

    glm::dvec3 day_top{0.16, 0.3, 0.66};
    glm::dvec3 day_horizon{0.72, 0.84, 0.96};
    double base_cover = 0.55;

    static bool planet_has_weather(const PlanetProfile& p) { return p.clouds > 0.01 && p.rain; }

    void apply_profile(const PlanetProfile& p) {
        day_top = p.sky_top;
        day_horizon = p.sky_horizon;
        base_cover = p.clouds;
        _no_weather = !planet_has_weather(p);
    }
    // The clock stands still for now.
    void advance(double /*delta_seconds*/) {}
    void set_night(int64_t night, int64_t planet) {
        _night = night;
        _night_planet = planet;
    }

    // Unit vector towards the sun: it rises in the -x, climbs over +z (the
    // spawn face) at a quarter day and sets in +x at half a day.
    glm::dvec3 sun_direction() const {
        const double a = time_of_day / 0.5 * std::numbers::pi;
        return glm::normalize(glm::dvec3(-std::cos(a), 0.35, std::sin(a)));
    }
    double sun_height(const glm::dvec3& up) const { return glm::dot(sun_direction(), up); }
    bool is_raining() const { return false; }
    double cloud_amount() const { return base_cover; }
    double cloud_white() const { return 1.0; }
    // The night look last chosen: the day index and planet seed.
    int64_t night() const { return _night; }
    int64_t night_planet() const { return _night_planet; }

private:
    int64_t _night = -1;
    int64_t _night_planet = -999999;
};
