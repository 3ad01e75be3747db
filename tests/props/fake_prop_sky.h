#pragma once
// The tests' sky for props: the sun stands at the height the test keeps,
// wherever the prop looks up, and a set time of day lands in the test's clock.
#include "props/prop_sky.h"

struct FakePropSky final : PropSky {
    double& sun;
    double& clock;
    FakePropSky(double& sun_height, double& time_of_day) : sun(sun_height), clock(time_of_day) {}
    double sun_height(const glm::dvec3&) override { return sun; }
    void set_time_of_day(double time_of_day) override { clock = time_of_day; }
};
