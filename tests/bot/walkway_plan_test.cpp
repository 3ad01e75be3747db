// The walkway before a rocket's ramp and the launch pad's ramp test, over a
// small ground of columns made in code: the ship stands at the origin with
// its ramp toward +z, one cell per metre, the base layer at 10.
#include "bot/walkway_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"
#include "sky/ship_frame.h"

namespace {

constexpr int BASE = 10;

struct FakeGround {
    // Column (i, j) → the top solid layer; water above it up to `water`.
    std::map<std::pair<int, int>, int> top;
    std::map<std::pair<int, int>, int> water;
    std::set<GridCell> home;
    int top_of(int i, int j) const {
        auto it = top.find({i, j});
        return it == top.end() ? BASE : it->second;
    }
    WalkwayPlan::Ground ground() const {
        WalkwayPlan::Ground g;
        g.cell_at = [](const glm::dvec3& l) {
            return GridCell{0, int(std::floor(l.x)), int(std::floor(l.z)), BASE + 1 + int(std::floor(l.y))};
        };
        g.block = [this](const GridCell& c) {
            if (c.y <= top_of(c.i, c.j)) return int(Vox::STONE);
            auto w = water.find({c.i, c.j});
            return w != water.end() && c.y <= w->second ? int(Vox::WATER) : int(Vox::AIR);
        };
        g.home_has = [this](const GridCell& c) { return home.contains(c); };
        return g;
    }
};

CrewRules::Ramp ramp_at(double low) { return CrewRules::ramp(&low); }

}  // namespace

TEST(WalkwayPlan, a_ramp_ending_close_below_the_base_needs_none) {
    FakeGround f;
    for (int j = 0; j < 10; ++j) f.top[{0, j}] = BASE - 3;
    struct Case {
        double low;
        bool planned;
    };
    // The ramp's end lies 0.15 m below the ground reading.
    for (const Case c : {Case{-1.35, false}, Case{-1.55, true}, Case{0.0, false}}) {
        SCOPED_TRACE(c.low);
        EXPECT_EQ(WalkwayPlan::make(ramp_at(c.low), f.ground()).has_value(), c.planned);
    }
}

TEST(WalkwayPlan, low_columns_are_filled_from_below_water_is_left_and_the_way_above_is_cut_off_the_home) {
    FakeGround f;
    const CrewRules::Ramp ramp = ramp_at(-3.0);
    // Column (0, 3): three layers low. (-1, 4): two low with water in the
    // lower of them. (0, 5): a block sticking up two layers. (1, 6): a block
    // sticking up that belongs to the home. (0, 9) past the ramp's reach: deep.
    f.top[{0, 3}] = BASE - 3;
    f.top[{-1, 4}] = BASE - 2;
    f.water[{-1, 4}] = BASE - 1;
    f.top[{0, 5}] = BASE + 2;
    f.top[{1, 6}] = BASE + 1;
    f.home.insert({0, 1, 6, BASE + 1});
    const int reach = int(std::floor(ramp.end_z + 1.5));
    f.top[{0, reach + 1}] = BASE - 4;
    const auto plan = WalkwayPlan::make(ramp, f.ground());
    ASSERT_TRUE(plan);
    std::set<GridCell> filled;
    int last_y = -1000;
    for (const PlanBlock& b : plan->blocks) {
        EXPECT_EQ(b.block, Vox::COBBLE);
        EXPECT_GE(b.cell.y, last_y) << "lowest layer first";
        last_y = b.cell.y;
        filled.insert(b.cell);
    }
    const std::set<GridCell> want_fill{{0, 0, 3, BASE - 2}, {0, 0, 3, BASE - 1}, {0, 0, 3, BASE}, {0, -1, 4, BASE}};
    EXPECT_EQ(filled, want_fill);
    const std::set<GridCell> cut(plan->dig.begin(), plan->dig.end());
    EXPECT_EQ(cut, (std::set<GridCell>{{0, 0, 5, BASE + 1}, {0, 0, 5, BASE + 2}}));
    EXPECT_EQ(plan->site.face, 0);
    EXPECT_EQ(plan->site.y, BASE - 2);
    // Ground already as it should be: nothing to do, no plan.
    EXPECT_FALSE(WalkwayPlan::make(ramp, FakeGround().ground()));
}

TEST(WalkwayPlan, a_pad_passes_only_when_the_ground_before_it_lies_near_its_floor) {
    const GridCell pad{2, 100, 120, 60};
    const double floor = Geom::layer_radius(pad.y);
    struct Case {
        const char* what;
        double offset;  // of the ground from the pad's floor, metres
        bool ok;
    };
    const Case cases[] = {
        {"level", 0.0, true},          {"1.1 m below", -1.1, true}, {"1.3 m below", -1.3, false},
        {"0.5 m above", 0.5, true},    {"0.7 m above", 0.7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WalkwayPlan::pad_ramp_ok(pad, [&](const glm::dvec3&) { return floor + c.offset; }), c.ok);
    }
    // One point of the five without a reading fails the pad.
    int asked = 0;
    EXPECT_FALSE(WalkwayPlan::pad_ramp_ok(pad, [&](const glm::dvec3&) { return ++asked == 3 ? -1.0 : floor; }));
}

// A ship stands on its pad in the planet's own upright frame, whatever way
// the house's grid runs on that face; the ramp test must read the ground
// where that ship's ramp comes down. A drop 4.5 m out along the ship's ramp
// fails the pad on every face; the same drop off to the ramp's side does not.
TEST(WalkwayPlan, the_ramp_test_reads_the_ground_where_the_ship_lays_its_ramp_on_every_face) {
    for (int face = 0; face < Geom::FACES; ++face) {
        SCOPED_TRACE(face);
        const GridCell pad{face, Geom::COLS / 2 + 37, Geom::COLS / 2 - 21, 60};
        const double floor = Geom::layer_radius(pad.y);
        const glm::dvec3 centre = Geom::block_center(pad.face, pad.i, pad.j, pad.y);
        const glm::dmat3 ship = ShipFrame::upright(ShipFrame::up_at(centre));
        struct Case {
            const char* what;
            glm::dvec3 dir;
            bool ok;
        };
        const Case cases[] = {{"a drop along the ramp", ship[2], false}, {"a drop beside it", ship[0], true}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const glm::dvec3 drop = centre + c.dir * 4.5;
            const auto ground = [&](const glm::dvec3& p) {
                const glm::dvec3 up = glm::normalize(p);
                const glm::dvec3 off = p - drop;
                return glm::length(off - up * glm::dot(off, up)) < 0.7 ? floor - 3.0 : floor;
            };
            EXPECT_EQ(WalkwayPlan::pad_ramp_ok(pad, ground), c.ok);
        }
    }
}
