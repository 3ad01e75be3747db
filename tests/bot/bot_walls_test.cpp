// Shut in on its own ground: a pocket dug for the house's back yard between
// the back wall and a hillside, or the house itself with the hill still
// filling its door. Every cell round the bot is its own protected ground,
// so no way out was cut, and each walk it tried ended where it stood; the
// bot looked for trees ten times a heartbeat and starved there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <set>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_plans.h"
#include "bot_builder_test_seam.h"
#include "items/pickup.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_life.h"
#include "player/hero_scene.h"
#include "props/placed_prop.h"
#include "world/world.h"
#include "world/item_ids.h"
#include "bare_bot.h"
#include "offline_bot.h"
#include "sandbox_fixture.h"

namespace {

// A back yard dug into a dirt hillside behind the house; the same yard, its
// row by the wall filled in, in a hill of bedrock, or in a dirt hill that is
// the ground of two shelters; the house itself, the hill round it and in its
// door; and the house with its door open on flat ground, no one shut in.
enum class Shut { POCKET, BEDROCK, SHELTERED, DOOR_FILLED, DOOR_OPEN };

struct WallsCase {
    const char* what;
    const char* role;
    Shut shut;
    bool way_out;
};

void PrintTo(const WallsCase& c, std::ostream* os) { *os << c.what; }

struct WallsGround : SandboxFixture {
    WallsGround() : SandboxFixture("walls") {}
    GridCell site;
    // The cells the bot is shut in, as (a, b) of the plan.
    std::set<std::pair<int, int>> shut_in;

    void block(int a, int b, int h, int id) { w().set_block_ijy(site.face, site.i + a, site.j + b, site.y + h, id); }

    // Flat stone under open air, the house's floor one layer over it; the
    // plan's first-phase blocks laid up to layer 3 (walls without a roof);
    // a dirt hill three layers high (h 0..2) where the case has it.
    void lay(const std::string& role, Shut shut) {
        site = {base.face, base.i - 4, base.j - 9, top + 1};
        const auto hill = [shut](int a, int b) {
            if (shut == Shut::DOOR_OPEN) return false;
            if (shut != Shut::DOOR_FILLED && shut != Shut::DOOR_OPEN) {
                const bool yard =
                    (b == 9 && a >= 3 && a <= 5 && shut == Shut::POCKET) || (b == 10 && a >= 2 && a <= 6);
                return b >= 9 && b <= 14 && a >= -3 && a <= 13 && !yard;
            }
            return !(a >= 0 && a <= 10 && b >= 0 && b <= 8);
        };
        for (int a = -30; a <= 40; ++a)
            for (int b = -30; b <= 40; ++b) {
                const int ground = std::abs(a - 5) <= 12 && std::abs(b - 5) <= 12 && hill(a, b) ? 2 : -1;
                const int hill = shut == Shut::BEDROCK ? Vox::BEDROCK : Vox::DIRT;
                for (int h = -8; h <= ground; ++h) block(a, b, h, ground > 0 && h >= 0 ? hill : Vox::STONE);
                for (int h = ground + 1; h <= 10; ++h) block(a, b, h, Vox::AIR);
            }
        for (const PlanBlock& e : BotPlans::world_plan(role, site).blocks)
            if (e.phase == 1 && e.cell.y - site.y <= 3) w().set_block_ijy(e.cell.face, e.cell.i, e.cell.j, e.cell.y, e.block);
        if (shut == Shut::DOOR_FILLED)
            for (int h = 1; h <= 2; ++h) block(3, 0, h, Vox::DIRT);
        if (shut == Shut::POCKET) shut_in = {{3, 9}, {4, 9}, {5, 9}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10}};
        else if (shut == Shut::BEDROCK || shut == Shut::SHELTERED)
            shut_in = {{2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10}};
        else
            for (int a = 1; a <= 9; ++a)
                for (int b = 1; b <= 7; ++b) shut_in.insert({a, b});
        ASSERT_TRUE(scene.run_until_idle());
    }

    void start(const std::string& role, Shut shut) {
        const bool yard = shut != Shut::DOOR_FILLED && shut != Shut::DOOR_OPEN;
        const int a = yard ? 4 : 2, b = yard ? 10 : 2, h = yard ? 0 : 1;
        scene.stand({site.face, site.i + a, site.j + b, site.y + h - 1}, site.y + h - 1);
        bot = start_bare_bot(scene, "Заря", role, dir,
                             {{ItemIds::PICK_IRON, 1}, {ItemIds::AXE_IRON, 1}, {ItemIds::SHOVEL_IRON, 1}}, site);
        ASSERT_TRUE(bot->started());
        BotBuilder& bb = bot->builder();
        if (shut == Shut::SHELTERED) {
            BotBuilderTestSeam::shelters(bb) = {{site.face, site.i + 1, site.j + 9, site.y},
                                                {site.face, site.i + 5, site.j + 9, site.y}};
            BotBuilderTestSeam::zones(bb).expire();
        }
    }

    // Out is three columns clear of every cell it was shut in on: past the
    // wall or the hill, not up on a step cut into it.
    bool still_shut() const {
        const GridCell st = bot->ground().stand_now();
        if (st == BotBuilder::NO_CELL) return true;
        for (const auto& [a, b] : shut_in)
            if (std::max(std::abs(st.i - site.i - a), std::abs(st.j - site.j - b)) < 3) return true;
        return false;
    }
};

struct Walls : WallsGround, ::testing::WithParamInterface<WallsCase> {};

// Set to work, the bot cuts its way out through its own ground and walls
// and goes on with its errands out there. Where nothing can be cut, the
// walks that end where they start are given up for a rest, and do not
// follow one another frame after frame.
TEST_P(Walls, a_bot_shut_in_on_its_own_ground_cuts_its_way_out_or_rests) {
    const WallsCase& c = GetParam();
    lay(c.role, c.shut);
    start(c.role, c.shut);
    ASSERT_TRUE(still_shut()) << "the bot starts shut in";
    bot->next();
    const bool out = run(60 * 150, [&] { return !still_shut(); });
    int looks = 0;
    for (const std::string& l : lines)
        if (l.find("иду искать дальше") != std::string::npos) ++looks;
    const GridCell st = bot->ground().stand_now();
    EXPECT_EQ(out, c.way_out) << "state " << bot->state << ", stands at " << st.i - site.i << "," << st.j - site.j
                              << "," << st.y - site.y;
    EXPECT_LE(looks, 30) << "a look for trees after every walk that went nowhere";
    if (!c.way_out) {
        EXPECT_TRUE(any_line_has(lines, "ОТЧЁТ: отсюда никуда не пройти"));
    }
}

const WallsCase CASES[] = {
    {"log walls, a back yard dug into a hillside", "friend", Shut::POCKET, true},
    {"stone brick walls, a back yard dug into a hillside", "miner", Shut::POCKET, true},
    {"log walls, inside the house with the hill in its door", "friend", Shut::DOOR_FILLED, true},
    {"a yard walled in by bedrock", "friend", Shut::BEDROCK, false},
    {"a yard walled in by shelters' ground", "friend", Shut::SHELTERED, false},
};

// In the front room's corner, against the end wall: a walk that failed there
// with the door open cuts no wall of the house; with the hill in the door the
// way out is cut through the end wall beside it.
TEST_F(WallsGround, a_wall_of_its_own_house_is_cut_only_when_the_floor_inside_is_closed) {
    struct Case {
        const char* what;
        Shut shut;
        bool cut;
    };
    const Case cases[] = {
        {"the door open", Shut::DOOR_OPEN, false},
        {"the hill in the door", Shut::DOOR_FILLED, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay("friend", c.shut);
        start("friend", c.shut);
        BotBuilder& b = bot->builder();
        scene.stand({site.face, site.i + 1, site.j + 2, site.y}, site.y);
        ASSERT_EQ(bot->ground().stand_now(), (GridCell{site.face, site.i + 1, site.j + 2, site.y + 1}));
        bot->walker().set_goal(BotGround::cell_centre({site.face, site.i - 30, site.j + 2, site.y + 1}));
        BotBuilderTestSeam::escapes(b) = 0;
        BotBuilderTestSeam::dig_q(b).clear();
        bot->enter("idle");
        BotBuilderTestSeam::escape_pit(b);
        EXPECT_EQ(bot->state == "dig", c.cut) << "state " << bot->state;
        if (c.cut) {
            EXPECT_EQ(BotBuilderTestSeam::dig_q(b), (std::vector<GridCell>{{site.face, site.i, site.j + 2, site.y + 2},
                                                                           {site.face, site.i, site.j + 2, site.y + 3}}));
        }
        bot->queue_free();
        scene.frames(2);
        bot = nullptr;
        shut_in.clear();
    }
}

// Held fast twice by the same spot of its house, the door open: the way out
// is cut through the wall beside it, and the blocks cut are not laid again
// while the bot stands there, or the build shut it in once more at once and
// the next hold cut the same wall again. Held once, it cuts no wall.
TEST_F(WallsGround, a_wall_cut_for_a_bot_held_fast_is_not_laid_again_while_it_stands_there) {
    struct Case {
        const char* what;
        int holds;
        bool cut;
    };
    const Case cases[] = {
        {"held once", 1, false},
        {"held twice", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay("friend", Shut::DOOR_OPEN);
        start("friend", Shut::DOOR_OPEN);
        BotBuilder& b = bot->builder();
        scene.stand({site.face, site.i + 1, site.j + 2, site.y}, site.y);
        ASSERT_EQ(bot->ground().stand_now(), (GridCell{site.face, site.i + 1, site.j + 2, site.y + 1}));
        bot->walker().set_goal(BotGround::cell_centre({site.face, site.i - 30, site.j + 2, site.y + 1}));
        for (int k = 0; k < c.holds; ++k) b.body_held();
        BotBuilderTestSeam::escapes(b) = 0;
        BotBuilderTestSeam::dig_q(b).clear();
        bot->enter("idle");
        BotBuilderTestSeam::escape_pit(b);
        EXPECT_EQ(bot->state == "dig", c.cut) << "state " << bot->state;
        const std::vector<GridCell> cut = BotBuilderTestSeam::dig_q(b);
        int own = 0;
        for (const GridCell& g : cut) {
            if (!b.home_has(g)) continue;
            ++own;
            EXPECT_TRUE(BotBuilderTestSeam::gap_held(b, g))
                << "a cut block of the wall laid again at " << g.i - site.i << "," << g.j - site.j << "," << g.y - site.y;
        }
        EXPECT_EQ(own > 0, c.cut) << "blocks of its own wall cut: " << own;
        bot->queue_free();
        scene.frames(2);
        bot = nullptr;
        shut_in.clear();
    }
}

// Held fast in its own house: a thing the path finder does not count as
// furniture (a dining table) stands in the doorway of a house without a
// roof. Every walk out was planned through the doorway, the body pressed
// against the table and got no nearer, and the ways out trusted the same
// open floor: no wall was cut, the walks were given up for rests and the
// bot starved in there. Held there walk after walk, it cuts its way out
// through its own wall; with the doorway clear it walks out and cuts none.
TEST_F(WallsGround, a_bot_held_fast_in_its_house_cuts_its_way_out_through_its_own_wall) {
    struct Case {
        const char* what;
        bool table;
    };
    const Case cases[] = {
        {"a table in the doorway", true},
        {"the doorway clear", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay("builder", Shut::DOOR_OPEN);
        start("builder", Shut::DOOR_OPEN);
        BotBuilder& b = bot->builder();
        PlacedProp* table = nullptr;
        if (c.table) {
            const GridCell door = BotPlans::cell(site, PlanOffset{BotPlans::DOOR_A, 0, 1});
            const glm::dvec3 centre = Geom::block_center(door.face, door.i, door.j, door.y);
            const glm::dvec3 floor = centre - glm::normalize(centre) * 0.5;
            table = w().make_child<PlacedProp>();
            table->position = floor;
            table->setup(ItemIds::DINING_TABLE);
            table->set_cell(Geom::block_at(centre));
            table->align_to_surface();
            scene.frames(5);
        }
        const int built = b.built();
        // The fewest blocks the house had on the way: the bot lays the
        // wall's next blocks as it goes, so the count at the end does not
        // show a block cut.
        int fewest = built;
        lines.clear();
        bot->walker().go_to(BotGround::cell_centre(BotPlans::cell(site, PlanOffset{3, -30, 1})), "rest", 1.0);
        const bool out = run(60 * 600, [&] {
            fewest = std::min(fewest, b.built());
            const GridCell st = bot->ground().stand_now();
            return st != BotBuilder::NO_CELL && st.j - site.j < -3;
        });
        const GridCell st = bot->ground().stand_now();
        EXPECT_TRUE(out) << "state " << bot->state << ", stands at " << st.i - site.i << "," << st.j - site.j << ","
                         << st.y - site.y;
        EXPECT_EQ(fewest < built, c.table) << "blocks of the house " << built << " -> fewest " << fewest;
        EXPECT_EQ(any_line_has(lines, "прорубаюсь через свою стену"), c.table);
        if (table) table->queue_free();
        bot->queue_free();
        scene.frames(2);
        bot = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(Shut, Walls, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<WallsCase>& i) { return "case_" + std::to_string(i.index); });

}  // namespace
