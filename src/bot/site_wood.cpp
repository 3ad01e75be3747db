/*
 * Judges woods by counting trunk positions within a radius, and sizes felling trips by the
 * distance from home. The counting questions share _within, which includes a trunk lying exactly
 * on the radius. Nothing is stored between calls, so answers depend on the arguments and the
 * header's constants.
 */
#include "bot/site_wood.h"

#include <algorithm>

#include <glm/geometric.hpp>

int SiteWood::_within(const std::vector<glm::dvec3>& trunks, const glm::dvec3& at, double r) {
    int n = 0;
    for (const glm::dvec3& t : trunks) n += glm::distance(t, at) <= r;
    return n;
}

bool SiteWood::by_wood(const std::vector<glm::dvec3>& trunks, const glm::dvec3& centre) {
    return _within(trunks, centre, NEAR) >= TREES;
}

int SiteWood::trunks_near(const std::vector<glm::dvec3>& trunks, const glm::dvec3& centre) {
    return _within(trunks, centre, NEAR);
}

int SiteWood::trees_wanted(int logs) {
    // Rounds up before clamping: 50 logs give 53 / 4 = 13 trees, while 5 logs give 2, raised to
    // TREES.
    return std::clamp((logs + LOGS_PER_TREE - 1) / LOGS_PER_TREE, TREES, RICH);
}

int SiteWood::trip_load(double out) {
    // At 90 m out this is 32 * 90 / 60 = 48 logs.
    return std::clamp(int(TRIP_LOAD * out / TRIP_LOAD_OUT), TRIP_LOAD, TRIP_LOAD_MAX);
}

bool SiteWood::trip_wants_more(int lacking, int carried, double out) {
    return carried < std::min(lacking, trip_load(out));
}

double SiteWood::trip_next(double out) { return std::clamp(out * TRIP_SHARE, TRIP_NEXT, TRIP_NEXT_MAX); }

std::optional<glm::dvec3> SiteWood::nearest_wood(const std::vector<glm::dvec3>& trunks, const glm::dvec3& me,
                                                  const std::function<bool(const glm::dvec3&)>& usable, int trees,
                                                  double r) {
    std::optional<glm::dvec3> best;
    double best_d = 0.0;
    for (const glm::dvec3& t : trunks) {
        const double d = glm::distance(t, me);
        // The cheap distance test runs first and the caller's usable last, so usable is asked just
        // about trunks that would become the new best.
        if ((best && d >= best_d) || _within(trunks, t, r) < trees || !usable(t)) continue;
        best = t;
        best_d = d;
    }
    return best;
}
