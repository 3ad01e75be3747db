#pragma once
// Where the planets of the solar system stand as seen from the planet in
// play (always at the origin), which one a ship heads for, and when a ship
// in space is captured by a planet. Pure rules over the planet table.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

struct TargetInfo {
    int index = -1;
    std::string name;
    double dist = 0.0;
    bool empty() const { return index < 0; }
};

// Where a captured ship goes: straight above its landing spot at the same
// distance from the centre, falling at no more than 90 m/s.
struct CapturePlacement {
    glm::dvec3 position{0.0};
    glm::dvec3 velocity{0.0};
    bool has_spot = false;
    glm::dvec3 land_target{0.0};
};

class SolarMap {
public:
    static constexpr double CAPTURE = 3000.0 + 2600.0;
    static constexpr double CAPTURE_SPEED = 90.0;
    static constexpr glm::dvec3 SUN_POS{-120000.0, 40000.0, -90000.0};

    static bool valid(int i);
    static glm::dvec3 position_of(int i, int active);
    static bool is_discovered(int i) { return valid(i); }
    static std::vector<int> discovered_list();
    static std::string name_of(int i);

    static int target_index(int selected, int active, const std::optional<glm::dvec3>& ship);
    static int cycle_target(int selected, int active);
    static TargetInfo target_info(int selected, int active, const std::optional<glm::dvec3>& ship);
    // The first planet other than the active one, in index order, whose
    // centre the ship is closer to than CAPTURE; -1 for none.
    static int capture_index(int active, const glm::dvec3& ship);
    // rel: the ship's offset from the capturing planet's centre; spot: the
    // landing spot on it, or the zero vector when there is none.
    static CapturePlacement place_captured(const glm::dvec3& rel, const glm::dvec3& spot, const glm::dvec3& velocity);
    // The sun's place: along the clock's sun direction, or the fixed point
    // when there is no clock.
    static glm::dvec3 sun_position(const std::optional<glm::dvec3>& sun_dir, int active);
};
