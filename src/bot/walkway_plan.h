#pragma once
// The ground in front of a landed rocket's ramp, made walkable: where the
// ramp ends well below the ship's base, the columns under its reach are
// filled with cobble up to the base layer and the blocks that stand in the
// way just above it are cut. The result is a plan for the house builder, so
// the pilot lays it block by block like any other building work.
#include <functional>
#include <optional>

#include <glm/vec3.hpp>

#include "bot/bot_plans.h"
#include "bot/crew_rules.h"
#include "planet/block_cell.h"

class WalkwayPlan {
public:
    static constexpr int FILL_DOWN = 6;     // layers searched below the base for firm ground
    static constexpr int CUT_UP = 3;        // layers above the base cleared
    static constexpr double STEP = 0.5;     // metres between the sampled points along the ramp

    // What the plan reads of the world, in the ship's own coordinates.
    struct Ground {
        std::function<GridCell(const glm::dvec3& ship_local)> cell_at;  // the cell holding a ship point
        std::function<int(const GridCell&)> block;
        std::function<bool(const GridCell&)> home_has;  // a cell of the home plan: never cut
    };

    // The walkway for a ramp, or nothing when the ramp needs none or the
    // ground already is as it should be.
    static std::optional<HousePlan> make(const CrewRules::Ramp& ramp, const Ground& ground);

    // Whether a rocket standing on the launch pad cell brings its ramp down
    // on ground a walk can reach: seen from 6 m up, the ground 2.5 to 6.5 m
    // before the pad lies between 1.2 m below and 0.6 m above the pad's
    // floor. `ground_below` gives the ground's radius under a point, below 0
    // without a reading (a point whose ground is not loaded fails).
    static bool pad_ramp_ok(const GridCell& pad, const std::function<double(const glm::dvec3&)>& ground_below);
};
