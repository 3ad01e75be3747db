/*
 * Judges a colony launch from plain numbers and works out the ramp's shape. count yields the two
 * head counts that launch takes along with the seconds waited, and all_aboard settles the
 * full-crew case; ramp builds the slope whose height y_at reads.
 */
#include "bot/crew_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "bot/role_rules.h"

bool CrewRules::all_aboard(int aboard, int crew, double waited) {
    // With 3 of 3 aboard this holds after 8 seconds, with a crew of 0 only after 20.
    return aboard >= crew && ((crew > 0 && waited > FULL_AFTER) || waited > EMPTY_AFTER);
}

CrewRules::Launch CrewRules::launch(int aboard, int crew, double waited, bool night) {
    if (night) return Launch::WAIT;
    if (all_aboard(aboard, crew, waited)) return Launch::ALL_ABOARD;
    if (waited >= CREW_WAIT) return Launch::SHORT;
    return Launch::WAIT;
}

bool CrewRules::crew_role(std::string_view role) {
    return std::find(std::begin(CREW_ROLES), std::end(CREW_ROLES), role) != std::end(CREW_ROLES);
}

CrewRules::Count CrewRules::count(const std::vector<engine::Json>& records) {
    Count c;
    for (const engine::Json& r : records) {
        if (!r.is_object()) continue;
        const auto role = r.find("role");
        if (role == r.end() || !role->is_string() || !crew_role(role->get<std::string>())) continue;
        ++c.crew;
        const auto aboard = r.find("aboard");
        if (aboard != r.end() && aboard->is_boolean() && aboard->get<bool>()) ++c.aboard;
    }
    return c;
}

glm::dvec3 CrewRules::spot_of(const std::string& nick) {
    return CREW_SPOTS[RoleRules::name_hash(nick) % std::size(CREW_SPOTS)];
}

double CrewRules::Ramp::y_at(double z) const {
    const double z0 = top_z();
    if (z < z0 || z > end_z) return -std::numeric_limits<double>::infinity();
    const double top = ShipFrame::DECK1 + 0.01;
    const double f = end_z > z0 ? (z - z0) / (end_z - z0) : 0.0;
    return top + (low - top) * f;
}

CrewRules::Ramp CrewRules::ramp(const double* ground_below) {
    double low = ShipFrame::RAMP_LOW_DEFAULT;
    if (ground_below) low = *ground_below;
    // A reading of 0.5 is capped at 0.1 and ends at -0.05, so the ramp's end always lies 0.15
    // below the capped ground.
    low = std::clamp(low, -8.0, 0.1) - 0.15;
    const double rise = ShipFrame::DECK1 + 0.01 - low;
    // A larger rise lengthens the run, so the slope stays within RAMP_MAX_DEG.
    const double run = std::max(ShipFrame::RAMP_MIN_RUN, rise / std::tan(ShipFrame::RAMP_MAX_DEG * std::numbers::pi / 180.0));
    Ramp r;
    r.low = low;
    r.end_z = ShipFrame::R_OUT + 0.1 + run;
    return r;
}
