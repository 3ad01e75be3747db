#pragma once
// The autopilot's rules that need no scene: the speeds it wants in cruise and
// descent, the hull's turn toward a direction, and the phase names.
#include <string_view>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

class ShipAutopilot {
public:
    static constexpr int PHASE_IDLE = 0;
    static constexpr int PHASE_ASCENT = 1;
    static constexpr int PHASE_CRUISE = 2;
    static constexpr int PHASE_DESCENT = 3;
    static constexpr double AP_CRUISE = 900.0;
    static constexpr double AP_ARRIVE = 80.0;
    static constexpr double CAPTURE = 5600.0;
    static constexpr double BASE_LIFT = -0.1;
    static constexpr double LATERAL_MAX = 4.0;
    static constexpr double LAND_CHECK_EVERY = 1.5;
    static constexpr double LAND_CHECK_ABOVE = 120.0;
    static constexpr double HOVER_BELOW = 400.0;
    static constexpr double CRUISE_FROM = 300.0;  // above ATMO: ascent becomes cruise
    static constexpr double BOOST_BELOW = 200.0;  // above ATMO: cruise still climbs
    static constexpr double HORIZ_MAX = 40.0;

    static int clamp_phase(int phase);
    // "СТОИМ", "ПОДЪЁМ", "ПЕРЕЛЁТ", "ПОСАДКА"; lower case for the status line.
    static std::string_view phase_name(int phase);
    static std::string_view phase_word(int phase);

    // Downward speed wanted at `height` above the rest height (negative).
    static double descent_wanted(double height);
    // Speed toward the target wanted at `dist` from its centre.
    static double cruise_wanted(double dist, double thrust);
    // The basis turned about nose × dir by at most rate × dt; unchanged when
    // dir lies along or against the nose.
    static glm::dmat3 steer(const glm::dmat3& basis, const glm::dvec3& dir, double dt, double rate);
    // Orthonormal again (Gram-Schmidt on y, then x).
    static glm::dmat3 orthonormal(const glm::dmat3& b);
};
