/*
 * Works out, from the orbit table and its arguments alone, where bodies stand and what a ship
 * heads for or falls toward. Positions are orbits with the active planet's orbit subtracted, so a
 * ship's coordinates must be in that same active frame. target_info builds on target_index, which
 * measures with position_of; capture_index finds a planet, and place_captured works out the ship's
 * new state around it.
 */
#include "sky/solar_map.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "sky/planet_table.h"
#include "sky/sky_clock.h"

bool SolarMap::valid(int i) { return i >= 0 && i < PlanetTable::COUNT; }

glm::dvec3 SolarMap::position_of(int i, int active) {
    if (!valid(i)) return glm::dvec3(0.0);
    const glm::dvec3 base = valid(active) ? PlanetTable::PLANETS[size_t(active)].orbit : glm::dvec3(0.0);
    return PlanetTable::PLANETS[size_t(i)].orbit - base;
}

std::vector<int> SolarMap::discovered_list() {
    std::vector<int> out;
    for (int i = 0; i < PlanetTable::COUNT; ++i)
        if (is_discovered(i)) out.push_back(i);
    return out;
}

std::string SolarMap::name_of(int i) { return valid(i) ? std::string(PlanetTable::PLANETS[size_t(i)].name) : ""; }

// A chosen planet wins at any distance unless it is the active one; otherwise the nearest is
// taken, and on equal distances the lower index stays. Without a ship, only a choice can give a
// target.
int SolarMap::target_index(int selected, int active, const std::optional<glm::dvec3>& ship) {
    if (selected >= 0 && selected != active && is_discovered(selected)) return selected;
    if (!ship) return -1;
    int best = -1;
    double best_d = 0.0;
    for (int i = 0; i < PlanetTable::COUNT; ++i) {
        if (i == active || !is_discovered(i)) continue;
        const double d = glm::length(position_of(i, active) - *ship);
        if (best < 0 || d < best_d) {
            best = i;
            best_d = d;
        }
    }
    return best;
}

int SolarMap::cycle_target(int selected, int active) {
    const int start = selected >= 0 ? selected : active;
    for (int k = 1; k <= PlanetTable::COUNT; ++k) {
        // Wraps past the end, and the second modulo lifts a negative remainder: with six planets,
        // start 5 and k 1 give 0. The last k comes back to start itself.
        const int i = (((start + k) % PlanetTable::COUNT) + PlanetTable::COUNT) % PlanetTable::COUNT;
        if (i != active && is_discovered(i)) return i;
    }
    return selected;
}

TargetInfo SolarMap::target_info(int selected, int active, const std::optional<glm::dvec3>& ship) {
    const int i = target_index(selected, active, ship);
    if (i < 0 || !ship) return {};
    const double d = glm::length(position_of(i, active) - *ship);
    if (d <= 0.001) return {};
    return {i, name_of(i), d};
}

int SolarMap::capture_index(int active, const glm::dvec3& ship) {
    for (int i = 0; i < PlanetTable::COUNT; ++i) {
        if (i == active) continue;
        if (glm::length(ship - position_of(i, active)) < CAPTURE) return i;
    }
    return -1;
}

CapturePlacement SolarMap::place_captured(const glm::dvec3& rel, const glm::dvec3& spot, const glm::dvec3& velocity) {
    CapturePlacement c;
    const double r = glm::length(rel);
    if (glm::length(spot) > 1e-9) {
        c.has_spot = true;
        c.land_target = spot;
        c.position = glm::normalize(spot) * r;
    } else {
        c.position = rel;
    }
    const double v = std::min(glm::length(velocity), CAPTURE_SPEED);
    const double pr = glm::length(c.position);
    // Keeps the speed up to the cap but turns it toward the centre: 250 becomes 90, 40 stays 40.
    // At the centre there is no direction, so the ship rests.
    c.velocity = pr > 1e-9 ? -c.position / pr * v : glm::dvec3(0.0);
    return c;
}

glm::dvec3 SolarMap::sun_position(const std::optional<glm::dvec3>& sun_dir, int active) {
    if (sun_dir) return *sun_dir * SkyClock::SUN_DISTANCE;
    const glm::dvec3 base = valid(active) ? PlanetTable::PLANETS[size_t(active)].orbit : glm::dvec3(0.0);
    return SUN_POS - base;
}
