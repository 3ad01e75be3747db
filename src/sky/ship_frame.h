#pragma once
// The ship's own frame and the numbers its behaviour rests on: the hull's
// dimensions, the ramp shaped to the ground, the inside tests, the gravity
// the ship feels and the upright basis on the sphere. Pure functions.
//
// Local frame: y is the long axis (up when standing), the origin the centre
// of the base; the door, ramp, window and console face +z, the ladder and the
// hatch lie on the -z side.
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

struct RampFit {
    double rise = 0.0;    // from the sill down to the ground
    double run = 0.0;     // in plan
    double angle = 0.0;   // radians below the horizontal
    double length = 0.0;  // along the slope
    glm::dvec3 top_centre{0.0};  // middle of the top face, ship frame
};

class ShipFrame {
public:
    static constexpr double R_OUT = 1.7;
    static constexpr double R_IN = 1.55;
    static constexpr double DECK1 = 1.0;
    static constexpr double DECK2 = 4.2;
    static constexpr double CEIL = 6.8;
    static constexpr double TOP = 8.4;
    static constexpr double NOSE_H = 2.4;
    static constexpr double DOOR_H = 2.3;
    static constexpr int WALL_N = 24;
    static constexpr unsigned HULL_LAYER = 32;
    static constexpr double MID_R = (R_OUT + R_IN) / 2.0;
    static constexpr double BODY_BOTTOM = 0.1;
    static constexpr double BODY_HEIGHT = TOP + NOSE_H - 0.1;  // 10.7
    static constexpr double RAMP_MAX_DEG = 35.0;
    static constexpr double RAMP_MIN_RUN = 3.0;
    static constexpr double RAMP_WIDTH = 1.3;
    static constexpr double RAMP_THICK = 0.1;
    static constexpr double RAMP_LOW_DEFAULT = -0.9;

    static constexpr double G0 = 24.0;
    static constexpr double ATMO = 420.0;
    static constexpr double PLANET_R = 3000.0;
    static constexpr double FEET = 0.9;
    static constexpr double BODY_R = 0.35;

    // The three wall segments around +z: the door below, the window above.
    static bool in_gap(int segment) { return segment == 23 || segment == 0 || segment == 1; }

    static RampFit fit_ramp(double low);
    static bool is_near(const glm::dvec3& local);
    static bool is_inside(const glm::dvec3& local);
    static bool over_hatch(double x, double z);
    static glm::dvec3 seat_local() { return {0.0, DECK2, 0.1}; }
    // Where a pilot leaving the seat is put, beside it on the upper deck.
    static glm::dvec3 exit_local() { return seat_local() + glm::dvec3(0.75, 1.05, 0.0); }

    // G0 × (3000 / r)², r at least 1.
    static double gravity_at(double r);
    // x east, y up, z = x × y; east from (0, 1, 0), or (1, 0, 0) near the poles.
    static glm::dmat3 upright(const glm::dvec3& up);
    static glm::dvec3 up_at(const glm::dvec3& pos);
};
