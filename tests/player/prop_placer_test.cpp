/*
 * Checks where the hero's props end up and when they are refused, and that an item leaves the bag
 * only when its prop really stands. Terrain, bodies, wires and taken cells come from the fake
 * world of HandScene, while the placed nodes land in a real World, so a test arranges the first
 * and inspects the second. Each scene starts with the view on the stone floor two cells ahead; a
 * test changes what it needs, calls the placer and then looks at the last notice, the bag and the
 * nodes.
 */
#include "player/prop_placer.h"

#include <memory>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "items/items.h"
#include "player/fake_big_prop_maker.h"
#include "player/fake_hero_creatures.h"
#include "player/hand_fixture.h"
#include "player/world_hand.h"
#include "props/bio_pod.h"
#include "props/placed_lamp.h"
#include "props/placed_prop.h"
#include "world/world.h"

namespace {

// Members are built in the order written, and planet comes before props because the placer is
// handed it at construction and puts what it makes there. A test that needs a cell already taken
// adds it to world.prop_cells.
struct PlaceScene : HandScene {
    World planet;
    PropPlacer props{{hero, world, reach, planet, [this](const glm::dvec3& at) { return placer.bed_cell_free(at); }}};

    PlaceScene() {
        // Solid ground under a flat patch around the hero; the hero aims at
        // the ground two cells ahead, placing into the air above it.
        for (int di = -8; di <= 8; ++di)
            for (int dj = -8; dj <= 8; ++dj) world.cells[cell_at(di, dj, GROUND_Y)] = Vox::STONE;
        aim_floor(2, 0);
    }
    // The aim is a pair: the block looked at, then the cell in front of it, which is where the
    // prop goes. On the floor that is the cell one layer up.
    void aim_floor(int di, int dj) { aim(cell_at(di, dj, GROUND_Y), cell_at(di, dj, GROUND_Y + 1)); }
    std::vector<PlacedProp*> placed() const {
        std::vector<PlacedProp*> out;
        for (engine::Node* n : planet.children())
            if (auto* p = dynamic_cast<PlacedProp*>(n); p && !p->is_queued_for_deletion()) out.push_back(p);
        return out;
    }
    std::string last() const { return hero.notices.empty() ? std::string() : hero.notices.back(); }
};

}  // namespace

// Two rows break two rules at once, which pins the order of the checks: on untouchable land a trap
// out of water still gets the water notice, while a ladder against air gets the foreign land
// notice. Swapping those checks in the placer would change what the hero is told. Each row must
// also leave all three items in the bag and no prop behind.
TEST(PropPlacing, refusals_in_check_order_use_nothing_up) {
    struct Case {
        const char* name;
        int item;
        std::function<void(PlaceScene&)> arrange;
        std::string want;
    };
    const Case cases[] = {
        {"trap not into water, on foreign land too", ItemIds::FISH_TRAP,
         [](PlaceScene& s) { s.world.untouchable = true; }, PropPlacer::TEXT_TRAP_WATER},
        {"foreign land before the ladder's wall", ItemIds::LADDER,
         [](PlaceScene& s) {
             s.world.untouchable = true;
             // The patch has ground only at GROUND_Y, so three layers up the block aimed at is air
             // and gives a ladder nothing to hang on.
             s.aim(cell_at(2, 0, GROUND_Y + 3), cell_at(1, 0, GROUND_Y + 3));
         },
         PropPlacer::TEXT_FOREIGN_LAND},
        {"ladder against air", ItemIds::LADDER,
         [](PlaceScene& s) { s.aim(cell_at(2, 0, GROUND_Y + 3), cell_at(1, 0, GROUND_Y + 3)); },
         PropPlacer::TEXT_LADDER_WALL},
        {"pan without a stove", ItemIds::PAN, {}, "Сковородку можно поставить только на плиту"},
        {"pot without a stove", ItemIds::POT, {}, "Кастрюлю можно поставить только на плиту"},
        {"solar panel under a roof", ItemIds::SOLAR_PANEL,
         [](PlaceScene& s) { s.world.cells[cell_at(2, 0, GROUND_Y + 40)] = Vox::STONE; },
         PropPlacer::TEXT_SOLAR_SKY},
        {"turbine under a block", ItemIds::WIND_TURBINE,
         [](PlaceScene& s) { s.world.cells[cell_at(2, 0, GROUND_Y + 2)] = Vox::STONE; }, PropPlacer::TEXT_TURBINE_TALL},
        {"turbine under a prop", ItemIds::WIND_TURBINE,
         [](PlaceScene& s) { s.world.prop_cells.push_back(cell_at(2, 0, GROUND_Y + 2)); },
         PropPlacer::TEXT_TURBINE_TALL},
        {"cell held by a prop", ItemIds::CHEST,
         [](PlaceScene& s) { s.world.prop_cells.push_back(cell_at(2, 0, GROUND_Y + 1)); }, PropPlacer::TEXT_CELL_TAKEN},
        {"wire already on the face", ItemIds::COPPER_WIRE,
         [](PlaceScene& s) { s.world.wires.push_back(cell_at(2, 0, GROUND_Y + 1)); }, PropPlacer::TEXT_WIRE_THERE},
        {"bed with a body in its cell", ItemIds::BED,
         [](PlaceScene& s) {
             s.world.bodies.push_back(Geom::block_center(FACE, MID + 2, MID, GROUND_Y + 1));
         },
         PropPlacer::TEXT_BED_CELLS},
        {"bed without a second cell", ItemIds::BED,
         [](PlaceScene& s) {
             // All four side neighbours of the aimed cell are filled, so whichever way the bed
             // turns there is no second cell for it.
             s.world.cells[cell_at(1, 0, GROUND_Y + 1)] = Vox::STONE;
             s.world.cells[cell_at(3, 0, GROUND_Y + 1)] = Vox::STONE;
             s.world.cells[cell_at(2, 1, GROUND_Y + 1)] = Vox::STONE;
             s.world.cells[cell_at(2, -1, GROUND_Y + 1)] = Vox::STONE;
         },
         PropPlacer::TEXT_BED_CELLS},
        {"pad on a hole", ItemIds::LAUNCH_PAD,
         [](PlaceScene& s) { s.world.cells.erase(cell_at(1, 0, GROUND_Y)); }, PropPlacer::TEXT_PAD_GROUND},
        {"pad on leaves", ItemIds::LAUNCH_PAD, [](PlaceScene& s) { s.world.cells[cell_at(0, 0, GROUND_Y)] = Vox::LEAVES; },
         PropPlacer::TEXT_PAD_GROUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceScene s;
        s.hold(c.item, 3);
        if (c.arrange) c.arrange(s);
        s.props.place_prop(c.item);
        EXPECT_EQ(s.last(), c.want);
        EXPECT_EQ(s.hero.count_of(c.item), 3);
        EXPECT_TRUE(s.placed().empty());
    }
}

// Two refusals that give no notice: nothing aimed at, and a target whose front cell is itself
// solid. The list is checked only at the end, so a stray notice from either call fails the test.
TEST(PropPlacing, silent_refusals_without_a_target_or_into_a_full_cell) {
    PlaceScene s;
    s.hold(ItemIds::CHEST, 1);
    s.hero.aimed.reset();
    s.props.place_prop(ItemIds::CHEST);
    s.aim(cell_at(2, 0, GROUND_Y), cell_at(2, 0, GROUND_Y));  // the "prev" cell is stone
    s.props.place_prop(ItemIds::CHEST);
    EXPECT_TRUE(s.hero.notices.empty());
    EXPECT_EQ(s.hero.count_of(ItemIds::CHEST), 1);
}

TEST(PropPlacing, a_chest_stands_on_the_floor_facing_the_hero_and_is_told) {
    PlaceScene s;
    s.hold(ItemIds::CHEST, 1);
    s.props.place_prop(ItemIds::CHEST);
    ASSERT_EQ(s.placed().size(), 1u);
    PlacedProp* p = s.placed().front();
    const BlockCell cell = cell_at(2, 0, GROUND_Y + 1);
    EXPECT_EQ(p->cell, cell);
    const glm::dvec3 centre = Geom::block_center(cell.face, cell.i, cell.j, cell.y);
    // The dot product with the local up direction measures how far the chest's origin lies below
    // the cell's centre.
    EXPECT_NEAR(glm::dot(centre - p->position, glm::normalize(centre)), 0.45, 1e-9);
    // Its z axis points back at the hero.
    EXPECT_GT(glm::dot(p->basis[2], -s.hero.aim), 0.99);
    EXPECT_EQ(s.hero.count_of(ItemIds::CHEST), 0);
    EXPECT_EQ(s.last(), "Поставил(а): " + std::string(Items::name_of(ItemIds::CHEST)));
}

TEST(PropPlacing, a_door_stands_on_the_far_side_of_its_cell_and_holds_the_cell_above) {
    PlaceScene s;
    s.hold(ItemIds::DOOR, 2);
    s.props.place_prop(ItemIds::DOOR);
    ASSERT_EQ(s.placed().size(), 1u);
    PlacedProp* door = s.placed().front();
    const BlockCell cell = cell_at(2, 0, GROUND_Y + 1);
    const glm::dvec3 centre = Geom::block_center(cell.face, cell.i, cell.j, cell.y);
    // A positive 0.5 along the aim puts the door at the cell's edge away from the hero; zero would
    // be the middle. The 0.02 leaves room for cells of a curved grid that are not exactly a metre
    // wide.
    EXPECT_NEAR(glm::dot(door->position - centre, s.hero.aim), 0.5, 0.02);
    // WorldHand answers from the real planet, so this checks what the door itself claims there:
    // the cell above is held, and the second one up stays free.
    WorldHand hand(s.planet);
    EXPECT_TRUE(hand.prop_occupies({cell.face, cell.i, cell.j, cell.y + 1}, false));
    EXPECT_FALSE(hand.prop_occupies({cell.face, cell.i, cell.j, cell.y + 2}, false));
}

TEST(PropPlacing, a_bed_takes_the_plus_x_neighbour_first_then_minus_x) {
    for (bool block_plus : {false, true}) {
        SCOPED_TRACE(block_plus);
        PlaceScene s;
        s.hold(ItemIds::BED, 1);
        // The bed's x axis after facing the hero (facing +i): x = f × up.
        const BlockCell cell = cell_at(2, 0, GROUND_Y + 1);
        const glm::dvec3 centre = Geom::block_center(cell.face, cell.i, cell.j, cell.y);
        const glm::dvec3 x = glm::normalize(glm::cross(s.hero.aim, glm::normalize(centre)));
        if (block_plus) s.world.cells[Geom::block_at(centre + x)] = Vox::STONE;
        s.props.place_prop(ItemIds::BED);
        ASSERT_EQ(s.placed().size(), 1u);
        PlacedProp* bed = s.placed().front();
        // Half a cell to either side means the bed's middle lies on the border between its two
        // cells: +0.5 when the plus-x neighbour is free, -0.5 when stone there sends it the other
        // way.
        const double side = glm::dot(bed->position - centre, x);
        EXPECT_NEAR(side, block_plus ? -0.5 : 0.5, 0.02);
    }
}

TEST(PropPlacing, mounted_items_take_the_face_they_sit_on_and_ladders_hang_on_the_wall) {
    PlaceScene s;
    // A wall ahead: aim at its side face from the cell in front of it.
    s.world.cells[cell_at(3, 0, GROUND_Y + 1)] = Vox::STONE;
    s.aim(cell_at(3, 0, GROUND_Y + 1), cell_at(2, 0, GROUND_Y + 1));
    s.hold(ItemIds::ELECTRIC_LAMP, 1);
    s.props.place_prop(ItemIds::ELECTRIC_LAMP);
    ASSERT_EQ(s.placed().size(), 1u);
    PlacedProp* lamp = s.placed().front();
    // The mount vector points out of the wall face towards the hero, and the lamp's own y axis
    // follows it, so on a wall the lamp lies sideways.
    EXPECT_GT(glm::dot(lamp->wire_mount, -s.hero.aim), 0.95);
    EXPECT_GT(glm::dot(lamp->basis[1], lamp->wire_mount), 0.999);

    PlaceScene t;
    t.world.cells[cell_at(3, 0, GROUND_Y + 1)] = Vox::STONE;
    t.aim(cell_at(3, 0, GROUND_Y + 1), cell_at(2, 0, GROUND_Y + 1));
    t.hold(ItemIds::LADDER, 1);
    t.props.place_prop(ItemIds::LADDER);
    ASSERT_EQ(t.placed().size(), 1u);
    PlacedProp* ladder = t.placed().front();
    // The support is the wall block, not the ladder's own cell, and it is the support that
    // drop_ladders_on is given below.
    EXPECT_EQ(ladder->support, cell_at(3, 0, GROUND_Y + 1));
    t.props.drop_ladders_on(cell_at(3, 0, GROUND_Y + 1));
    EXPECT_TRUE(t.placed().empty());  // fallen (outside a scene tree it goes at once)
}

TEST(PropPlacing, a_wall_controller_hangs_off_the_wall_and_below_the_centre) {
    PlaceScene s;
    s.world.cells[cell_at(3, 0, GROUND_Y + 1)] = Vox::STONE;
    s.aim(cell_at(3, 0, GROUND_Y + 1), cell_at(2, 0, GROUND_Y + 1));
    s.hold(ItemIds::CONTROLLER, 1);
    s.props.place_prop(ItemIds::CONTROLLER);
    ASSERT_EQ(s.placed().size(), 1u);
    PlacedProp* c = s.placed().front();
    EXPECT_EQ(c->support, cell_at(3, 0, GROUND_Y + 1));
    const glm::dvec3 spot = Geom::block_center(FACE, MID + 2, MID, GROUND_Y + 1);
    const glm::dvec3 up = glm::normalize(spot);
    EXPECT_NEAR(glm::dot(spot - c->position, up), 0.45, 1e-9);
    // The wall face is half the centre distance away; the controller 0.125 m off it.
    const glm::dvec3 wall = Geom::block_center(FACE, MID + 3, MID, GROUND_Y + 1);
    // Takes the level offset from the cell's centre to the wall block's centre. Half its length is
    // the distance to the wall face, so with centres 1 m apart the face is at 0.5 and the
    // controller must sit at 0.375 to hang 0.125 m off it.
    glm::dvec3 o = wall - spot;
    o -= up * glm::dot(o, up);
    EXPECT_NEAR(glm::length(o) / 2 - glm::dot(c->position - spot, glm::normalize(o)), 0.125, 1e-9);
}

TEST(PropPlacing, cookware_lands_on_the_stove_and_a_taken_stove_names_its_pot) {
    PlaceScene s;
    s.hold(ItemIds::STOVE, 1);
    s.props.place_prop(ItemIds::STOVE);
    ASSERT_EQ(s.placed().size(), 1u);
    PlacedProp* stove = s.placed().front();
    // The view now points at the floor on the hero's other side, yet the pan still goes onto the
    // stove: its position is one step along the stove's up axis, while its cell stays the one
    // aimed at. For cookware, position and cell therefore differ.
    s.aim_floor(-2, 0);
    s.hold(ItemIds::PAN, 1);
    s.hero.bag[ItemIds::POT] = 1;
    s.props.place_prop(ItemIds::PAN);
    ASSERT_EQ(s.placed().size(), 2u);
    PlacedProp* pan = s.placed().back();
    EXPECT_NEAR(glm::length(pan->position - (stove->position + stove->basis[1])), 0.0, 1e-9);
    EXPECT_EQ(pan->cell, cell_at(-2, 0, GROUND_Y + 1));
    s.aim_floor(-3, 0);
    s.props.place_prop(ItemIds::POT);
    EXPECT_EQ(s.last(), "На плите уже стоит сковородка - сначала забери её");
    EXPECT_EQ(s.hero.count_of(ItemIds::POT), 1);
}

// The pad is centred on a grid corner, not on a cell. Whole grid numbers are cell edges, so for
// the aimed cell MID + 2 the corner ahead is MID + 3. The ground check reaches at least three
// cells back from it, over cells 2, 1 and 0, which is why a hole at 1 or leaves at 0 refuse the
// pad in the table of refusals.
TEST(PropPlacing, a_pad_snaps_to_the_grid_corner_nearest_the_facing) {
    PlaceScene s;
    s.hold(ItemIds::LAUNCH_PAD, 1);
    s.props.place_prop(ItemIds::LAUNCH_PAD);
    ASSERT_EQ(s.placed().size(), 1u);
    PlacedProp* pad = s.placed().front();
    // Facing +i: the corner is (i + 1, j).
    const glm::dvec3 corner = Geom::direction(FACE, MID + 3, MID) * (Geom::layer_radius(GROUND_Y + 1) + 0.05);
    EXPECT_NEAR(glm::length(pad->position - corner), 0.0, 1e-9);
}

TEST(PropPlacing, a_lamp_goes_on_the_cell_floor) {
    PlaceScene s;
    s.hold(ItemIds::LAMP, 1);
    s.props.place_big(ItemIds::LAMP);
    EXPECT_EQ(s.last(), PropPlacer::TEXT_LAMP);
    EXPECT_EQ(s.hero.count_of(ItemIds::LAMP), 0);
    int lamps = 0;
    for (engine::Node* n : s.planet.children()) lamps += dynamic_cast<PlacedLamp*>(n) != nullptr;
    EXPECT_EQ(lamps, 1);
}

// The pod needs two cells along i: the aimed one and a free neighbour, tried ahead first and then
// behind. With cell 2 aimed at, its middle lies on the border of cells 2 and 3, or of cells 1 and
// 2 when the way ahead is blocked.
TEST(PropPlacing, a_pod_lies_across_its_cell_and_the_free_neighbour_nearest_the_facing) {
    const glm::dvec3 east = Geom::grid_axes(FACE, MID + 0.5, MID + 0.5)[0];
    struct Case {
        const char* name;
        std::function<void(PlaceScene&)> arrange;
        int other_di;        // the second cell along i, 0 when refused
        std::string notice;
    };
    const Case cases[] = {
        {"the neighbour ahead", {}, 3, PropPlacer::TEXT_POD_PLACED},
        {"ahead blocked: the one behind",
         [](PlaceScene& s) { s.world.cells[cell_at(3, 0, GROUND_Y + 1)] = Vox::STONE; }, 1,
         PropPlacer::TEXT_POD_PLACED},
        {"both blocked",
         [](PlaceScene& s) {
             s.world.cells[cell_at(3, 0, GROUND_Y + 1)] = Vox::STONE;
             // This side is taken by a prop and the other by a block, so both kinds of obstacle
             // count.
             s.world.prop_cells.push_back(cell_at(1, 0, GROUND_Y + 1));
         },
         0, PropPlacer::TEXT_POD_CELLS},
        {"into water",
         [](PlaceScene& s) { s.world.cells[cell_at(2, 0, GROUND_Y + 1)] = Vox::WATER; }, 0,
         PropPlacer::TEXT_POD_WATER},
        {"online", [](PlaceScene& s) { s.planet.set_platform({.online_client = true}); }, 0,
         PropPlacer::TEXT_POD_ONLINE},
        {"no target, silently", [](PlaceScene& s) { s.hero.aimed.reset(); }, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceScene s;
        s.hold(ItemIds::POD, 1);
        if (c.arrange) c.arrange(s);
        s.props.place_big(ItemIds::POD);
        EXPECT_EQ(s.last(), c.notice);
        std::vector<Pod*> pods;
        for (engine::Node* n : s.planet.children())
            if (auto* p = dynamic_cast<Pod*>(n)) pods.push_back(p);
        if (c.other_di == 0) {
            EXPECT_TRUE(pods.empty());
            EXPECT_EQ(s.hero.count_of(ItemIds::POD), 1);
            continue;
        }
        ASSERT_EQ(pods.size(), 1u);
        EXPECT_EQ(s.hero.count_of(ItemIds::POD), 0);
        const Pod& pod = *pods.front();
        const glm::dvec3 a = Geom::block_center(FACE, MID + 2, MID, GROUND_Y + 1);
        const glm::dvec3 b = Geom::block_center(FACE, MID + c.other_di, MID, GROUND_Y + 1);
        const glm::dvec3 mid = (a + b) * 0.5;
        EXPECT_NEAR(glm::length(pod.position_d() - (mid - glm::normalize(mid) * PropPlacer::POD_SINK)), 0.0, 1e-4);
        // The sign is dropped because the pod may lie either way round along the i axis.
        EXPECT_GT(std::abs(glm::dot(glm::dvec3(pod.basis[0]), east)), 0.999);
        EXPECT_FALSE(pod.fresh) << "a placed pod brings no rations of its own";
    }
}

TEST(PropPlacing, place_ship_probes_ahead_right_left_and_back_by_distance) {
    PlaceScene s;
    s.hold(ItemIds::SHIP, 1);
    auto maker = std::make_unique<FakeBigPropMaker>();
    // The reference is taken before the maker is moved into the placer. Moving a unique_ptr leaves
    // the object where it is, so the recorded spots can still be read.
    const FakeBigPropMaker& made = *maker;
    s.props.set_big_props(std::move(maker));
    // A wall of stone everywhere within 9 m ahead: the first free probe is 8 m to the right.
    for (int di = 1; di <= 30; ++di)
        for (int dj = -30; dj <= 30; ++dj)
            for (int y = GROUND_Y + 1; y <= GROUND_Y + 12; ++y)
                if (dj > -4) s.world.cells[cell_at(di, dj, y)] = Vox::STONE;
    const glm::dvec3 up = glm::normalize(s.hero.pos);
    const glm::dvec3 right = glm::cross(s.hero.aim, up);
    EXPECT_TRUE(s.props.place_ship());
    EXPECT_EQ(s.hero.count_of(ItemIds::SHIP), 0);
    ASSERT_EQ(made.ship_spots.size(), 1u);
    // The height is taken out first, so the check sees only the level direction; a positive dot
    // with right means the ship went to the open side.
    glm::dvec3 flat = made.ship_spots[0] - s.hero.pos;
    flat -= up * glm::dot(flat, up);
    EXPECT_GT(glm::dot(glm::normalize(flat), right), 0.0);
}

TEST(PropPlacing, dropping_one_or_all_ahead_of_the_hero_and_a_tuft_calls_chickens) {
    PlaceScene s;
    s.hero.bag[Items::STICK] = 5;
    s.props.drop_item(Items::STICK);
    EXPECT_EQ(s.hero.count_of(Items::STICK), 4);
    EXPECT_EQ(s.last(), "Выброшено: " + std::string(Items::name_of(Items::STICK)) + " x1");
    s.props.drop_item(Items::STICK, true);
    EXPECT_EQ(s.hero.count_of(Items::STICK), 0);
    EXPECT_EQ(s.last(), "Выброшено: " + std::string(Items::name_of(Items::STICK)) + " x4");
    s.props.drop_item(Items::STICK, true);  // none left: nothing
    EXPECT_EQ(s.hero.notices.size(), 2u);
    FakeHeroCreatures creatures;
    // The placer borrows this pointer, so the creatures must live through each drop made after it.
    // Only the tuft is dropped with them attached, which makes the single expected call the tuft's
    // own.
    s.props.creatures = &creatures;
    s.hero.bag[ItemIds::GRASS_TUFT] = 1;
    s.props.drop_item(ItemIds::GRASS_TUFT);
    ASSERT_EQ(creatures.calls.size(), 1u);
    EXPECT_EQ(creatures.calls[0].within, PropPlacer::CHICKEN_CALL);
}
