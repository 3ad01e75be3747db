/*
 * Turns distances, heights and directions into the speeds and hull attitudes the autopilot wants.
 * Nothing here keeps state or moves the ship, so the caller has to apply what comes back. steer
 * finishes through orthonormal, which stops rounding from many small turns building up in the
 * basis.
 */
#include "sky/ship_autopilot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

int ShipAutopilot::clamp_phase(int phase) { return std::clamp(phase, PHASE_IDLE, PHASE_DESCENT); }

std::string_view ShipAutopilot::phase_name(int phase) {
    static constexpr std::string_view NAMES[] = {"СТОИМ", "ПОДЪЁМ", "ПЕРЕЛЁТ", "ПОСАДКА"};
    return NAMES[clamp_phase(phase)];
}

std::string_view ShipAutopilot::phase_word(int phase) {
    static constexpr std::string_view WORDS[] = {"стоим", "подъём", "перелёт", "посадка"};
    return WORDS[clamp_phase(phase)];
}

// Height 100 gives -28, the limit of -90 is reached at 348, and at or below rest height the wish
// is still -3, never zero.
double ShipAutopilot::descent_wanted(double height) { return -std::clamp(3.0 + 0.25 * height, 3.0, 90.0); }

double ShipAutopilot::cruise_wanted(double dist, double thrust) {
    const double brake = 1.5 * thrust;
    // Inside the capture radius the margin is zero and the wish stays at 80. With thrust 38, 1000
    // beyond it gives sqrt(6400 + 96900), about 321.
    const double margin = std::max(dist - CAPTURE, 0.0);
    return std::min(AP_CRUISE, std::sqrt(AP_ARRIVE * AP_ARRIVE + 2.0 * brake * margin * 0.85));
}

glm::dmat3 ShipAutopilot::steer(const glm::dmat3& basis, const glm::dvec3& dir_in, double dt, double rate) {
    const double len = glm::length(dir_in);
    if (!(len > 1e-12)) return basis;
    const glm::dvec3 dir = dir_in / len;
    const glm::dvec3 nose = glm::normalize(basis[1]);
    const glm::dvec3 axis = glm::cross(nose, dir);
    const double axis_len = glm::length(axis);
    const double angle = std::atan2(axis_len, glm::dot(nose, dir));
    if (angle < 0.0005 || axis_len < 0.001) return basis;
    const double turn = std::min(angle, rate * dt);
    const glm::dmat3 r(glm::rotate(glm::dmat4(1.0), turn, axis / axis_len));
    return orthonormal(r * basis);
}

glm::dmat3 ShipAutopilot::orthonormal(const glm::dmat3& b) {
    glm::dvec3 y = glm::length(b[1]) > 1e-12 ? glm::normalize(b[1]) : glm::dvec3(0, 1, 0);
    glm::dvec3 x = b[0] - y * glm::dot(b[0], y);
    // x lay along y, so nothing is left to normalise.
    if (glm::length(x) < 1e-9) {
        glm::dvec3 ref = std::abs(y.y) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
        x = glm::cross(ref, y);
    }
    x = glm::normalize(x);
    return glm::dmat3(x, y, glm::cross(x, y));
}
