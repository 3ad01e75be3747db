/*
 * Checks the recipe table and the rules that turn an inventory into a crafted item. Tests name
 * recipes by row number, so inserting or reordering rows breaks many expectations at once.
 * can_craft decides from the inputs, the stations at hand, the fuel and what was crafted before;
 * take_inputs pays the cost; craft also adds the output and marks it as crafted. Most tests start
 * from a state with everything crafted, so that locked rows do not get in the way. A final loop
 * runs every row with exactly what it needs.
 */
#include "items/craft_rules.h"

#include <set>

#include <gtest/gtest.h>

#include "items/items.h"
#include "planet/vox.h"

namespace {

constexpr Stations NO_STATIONS{};
constexpr Stations ALL_STATIONS{.table = true, .furnace = true, .cutter = true, .stove = true};

// A state in which every tree entry is already crafted, so only inputs,
// stations and fuel decide.
CraftState everything_crafted() {
    CraftState state;
    for (ItemId id = 0; id < ItemIds::ID_LIMIT; ++id) state.mark_crafted(id);
    return state;
}

TEST(RecipeTable, every_ingredient_and_result_is_a_known_id) {
    // Fatal, because the row numbers used throughout these tests rely on this size.
    ASSERT_EQ(Items::recipes().size(), 92u);
    for (size_t k = 0; k < Items::recipes().size(); ++k) {
        const Recipe& r = Items::recipes()[k];
        SCOPED_TRACE(k);
        EXPECT_TRUE(Items::is_known(r.out));
        EXPECT_NE(r.out, Vox::AIR);
        // Groups may stand among the inputs, where any member will do, but an output has to be one
        // definite item.
        EXPECT_FALSE(Items::is_group(r.out)) << "no recipe gives a group id";
        EXPECT_GE(r.count, 1);
        ASSERT_FALSE(r.inputs().empty());
        for (const ItemCount& in : r.inputs()) {
            EXPECT_TRUE(Items::is_known(in.item)) << in.item;
            EXPECT_NE(in.item, Vox::AIR);
            EXPECT_GE(in.count, 1);
        }
        for (ItemId g : r.need()) EXPECT_TRUE(Items::is_known(g));
    }
    EXPECT_EQ(Items::recipe(-1), nullptr);
    // Rows run from 0 to 91, so 92 is the first index past the end and gives null.
    EXPECT_EQ(Items::recipe(92), nullptr);
}

TEST(RecipeTable, rows_spot_checks) {
    // Catches a shifted or mistyped row.
    const Recipe& saber = *Items::recipe(74);
    EXPECT_EQ(saber.out, Items::SABER_RED);
    // Fatal because the next line reads the sixth input.
    ASSERT_EQ(saber.inputs().size(), 7u);
    EXPECT_EQ(saber.inputs()[5].item, Items::AMBER_HEART);
    const Recipe& pod = *Items::recipe(45);
    EXPECT_EQ(pod.out, Items::POD);
    EXPECT_EQ(pod.inputs().back().item, Items::SILICON_WAFER);
    EXPECT_EQ(pod.inputs().back().count, 4);
    EXPECT_EQ(Items::recipe(60)->count, 6);
    EXPECT_EQ(Items::recipe(63)->gate, Items::ARCHITECT_SHARD);
    EXPECT_EQ(Items::recipe(43)->fuel, 6);
    EXPECT_EQ(Items::recipe(90)->out, Items::CHICKEN_ROAST);
    int gated = 0, fueled = 0;
    for (const Recipe& r : Items::recipes()) {
        gated += !r.need().empty();
        fueled += r.fuel > 0;
    }
    // Totals over the whole table notice a gate or fuel value changed in a row that has no spot
    // check of its own.
    EXPECT_EQ(gated, 5);
    EXPECT_EQ(fueled, 9);  // rows 28, 34, 36..41, 43
}

TEST(CraftRules, stations_and_times) {
    EXPECT_EQ(Items::station_name(0), "в руках");
    EXPECT_EQ(Items::station_name(44), "резательный станок");
    EXPECT_EQ(Items::station_name(7), "верстак");
    EXPECT_EQ(Items::station_name(28), "печь");
    EXPECT_EQ(Items::station_name(81), "плита");
    EXPECT_EQ(Items::station_name(91), "верстак");  // the wooden shovel
    // A row number outside the table gives an empty name.
    EXPECT_EQ(Items::station_name(92), "");
    EXPECT_DOUBLE_EQ(Items::smelt_time(43), 900);
    EXPECT_DOUBLE_EQ(Items::smelt_time(33), 30);
    EXPECT_DOUBLE_EQ(Items::smelt_time(28), 60);
    EXPECT_DOUBLE_EQ(Items::smelt_time(41), 90);
    EXPECT_DOUBLE_EQ(Items::smelt_time(90), 90);
    EXPECT_DOUBLE_EQ(Items::smelt_time(7), 60) << "an output without a time takes 60 s";
    EXPECT_FALSE(Items::is_smelt(35));
    EXPECT_TRUE(Items::is_smelt(81));
    EXPECT_TRUE(Items::is_smelt(42));
    EXPECT_FALSE(Items::is_smelt(-1));
    EXPECT_TRUE(Items::station_ok(0, NO_STATIONS));
    EXPECT_FALSE(Items::station_ok(7, NO_STATIONS));
    EXPECT_TRUE(Items::station_ok(7, {.table = true}));
    // The other three stations together do not replace the missing table.
    EXPECT_FALSE(Items::station_ok(7, {.furnace = true, .cutter = true, .stove = true}));
    // Having every station does not make a row that does not exist acceptable.
    EXPECT_FALSE(Items::station_ok(200, ALL_STATIONS));
}

TEST(CraftRules, stations_record_from_json) {
    // Just a real JSON true switches a station on; the number 1 and the text count as absent.
    const Stations s = Stations::from_json(engine::Json::parse(R"({"table": true, "cutter": 1, "stove": "yes"})"));
    EXPECT_TRUE(s.table);
    EXPECT_FALSE(s.furnace) << "missing key";
    EXPECT_FALSE(s.cutter) << "not a boolean";
    EXPECT_FALSE(s.stove);
    // A record that is an array leaves every station off.
    const Stations none = Stations::from_json(engine::Json::parse("[true]"));
    EXPECT_FALSE(none.table || none.furnace || none.cutter || none.stove);
}

TEST(CraftRules, fuel) {
    // Two charcoals at 8 points each and a log at 5 make 21. Stone does not burn and adds nothing.
    EXPECT_EQ(Items::fuel_available({{Items::CHARCOAL, 2}, {Vox::BIRCH_LOG, 1}, {Vox::STONE, 9}}), 21);
    EXPECT_EQ(Items::fuel_available({}), 0);
    struct Case {
        Inventory inv;
        int need;
        bool ok;
        // The whole inventory expected afterwards, so a refused burn has to list everything it
        // started with.
        Inventory left;
    };
    // Weaker fuel goes first and units burn whole. In the fourth row three sticks give 3 of the 4
    // points, so one plank worth 2 is added and the extra point is lost. In the fifth, birch
    // planks go before aspen.
    const Case cases[] = {
        {{{Items::STICK, 1}, {Vox::LOG, 2}}, 6, true, {{Vox::LOG, 1}}},
        {{{Vox::PLANKS, 1}, {Items::CHARCOAL, 1}}, 6, true, {}},  // 10 points paid for 6
        {{{Items::STICK, 3}}, 4, false, {{Items::STICK, 3}}},
        {{{Items::STICK, 3}, {Vox::SPRUCE_PLANKS, 2}}, 4, true, {{Vox::SPRUCE_PLANKS, 1}}},
        {{{Vox::ASPEN_PLANKS, 2}, {Vox::BIRCH_PLANKS, 1}}, 3, true, {{Vox::ASPEN_PLANKS, 1}}},
        {{{Items::STICK, 2}}, 0, true, {{Items::STICK, 2}}},
    };
    for (const Case& c : cases) {
        // burn_fuel spends from the inventory it is given, so it works on a copy of the row.
        Inventory inv = c.inv;
        EXPECT_EQ(Items::burn_fuel(inv, c.need), c.ok);
        EXPECT_EQ(inv, c.left);
    }
}

TEST(CraftRules, can_craft_checks_index_station_inputs_and_fuel) {
    const CraftState state = everything_crafted();
    EXPECT_FALSE(Items::can_craft({{Vox::COBBLE, 9}}, -1, ALL_STATIONS, state));
    // A valid row, but cobble alone does not cover its inputs.
    EXPECT_FALSE(Items::can_craft({{Vox::COBBLE, 9}}, 91, ALL_STATIONS, state));
    EXPECT_TRUE(Items::can_craft({{Vox::COBBLE, 2}}, 0, NO_STATIONS, state));
    EXPECT_FALSE(Items::can_craft({{Vox::COBBLE, 1}}, 0, NO_STATIONS, state));
    const Inventory hazmat = {{Items::HULL_PLATE, 2}, {Items::METAL_FRAGMENT, 8}, {Items::CHIP, 1}};
    EXPECT_FALSE(Items::can_craft(hazmat, 7, NO_STATIONS, state));
    EXPECT_TRUE(Items::can_craft(hazmat, 7, {.table = true}, state));
    // Furnace rows need their fuel besides the inputs.
    EXPECT_FALSE(Items::can_craft({{Vox::IRON_ORE, 1}}, 34, {.furnace = true}, state));
    // One stick is worth one point, which is all that row 34 burns.
    EXPECT_TRUE(Items::can_craft({{Vox::IRON_ORE, 1}, {Items::STICK, 1}}, 34, {.furnace = true}, state));
    // Row 28 burns two points, so a single stick falls short although the earth is complete.
    EXPECT_FALSE(Items::can_craft({{Vox::DIRT, 4}, {Items::STICK, 1}}, 28, {.furnace = true}, state));
}

TEST(CraftRules, input_that_is_also_fuel_must_be_there_twice) {
    // Silicon takes a charcoal as input and burns one point of fuel: with a
    // single charcoal and no other fuel the job would run unpaid, so it is refused.
    const CraftState state = everything_crafted();
    const Stations furnace{.furnace = true};
    EXPECT_FALSE(Items::can_craft({{Vox::SAND, 2}, {Items::CHARCOAL, 1}}, 41, furnace, state));
    Inventory two = {{Vox::SAND, 2}, {Items::CHARCOAL, 2}};
    EXPECT_TRUE(Items::can_craft(two, 41, furnace, state));
    EXPECT_TRUE(Items::take_inputs(two, 41, furnace, state));
    // One charcoal goes in as an ingredient and the other burns whole for a single point; the
    // surplus is not given back.
    EXPECT_TRUE(two.empty());
    Inventory with_stick = {{Vox::SAND, 2}, {Items::CHARCOAL, 1}, {Items::STICK, 1}};
    EXPECT_TRUE(Items::take_inputs(with_stick, 41, furnace, state));
    // Here the stick pays for the fire, which leaves the charcoal free to be the ingredient.
    EXPECT_TRUE(with_stick.empty());
}

TEST(CraftRules, craft_with_group_inputs) {
    CraftState state = everything_crafted();
    // Starts with nothing crafted, so the mark checked below can only come from craft itself.
    state.clear();
    Inventory inv = {{Vox::PLANKS, 1}, {Vox::SPRUCE_PLANKS, 3}};
    ASSERT_TRUE(Items::craft(inv, 5, NO_STATIONS, state));
    // The need of two planks is met by mixing kinds: the one plain plank first, then one of three
    // spruce.
    EXPECT_EQ(inv, (Inventory{{Vox::SPRUCE_PLANKS, 2}, {Items::STICK, 4}}));
    EXPECT_TRUE(state.is_crafted(Items::STICK));

    // Mushrooms are paid cheapest food first; poisonous ones never count.
    Inventory stew = {{Items::MUSH_BOROVIK, 3}, {Items::MUSHROOM, 1}, {Items::APPLE, 2}, {Items::MUSH_POGANKA, 4}};
    const CraftState all = everything_crafted();
    // Three poisonous mushrooms would be enough by number, which shows that they are left out of
    // the group.
    EXPECT_FALSE(Items::can_craft({{Items::MUSH_POGANKA, 3}, {Items::APPLE, 2}}, 89, {.stove = true}, all));
    ASSERT_TRUE(Items::take_inputs(stew, 89, {.stove = true}, all));
    // Three mushrooms are needed: the cheap one goes first and two boroviks fill the rest.
    EXPECT_EQ(stew, (Inventory{{Items::MUSH_BOROVIK, 1}, {Items::MUSH_POGANKA, 4}}));

    // Logs in member order: plain log first, then birch, aspen, spruce.
    Inventory logs = {{Vox::SPRUCE_LOG, 1}, {Vox::BIRCH_LOG, 1}, {Vox::ASPEN_LOG, 1}};
    ASSERT_TRUE(Items::take_inputs(logs, 33, {.furnace = true}, all));
    // There is no plain log, so birch and aspen pay for the two and spruce is left.
    EXPECT_EQ(logs, (Inventory{{Vox::SPRUCE_LOG, 1}}));
}

TEST(CraftRules, failed_craft_changes_nothing) {
    CraftState state = everything_crafted();
    Inventory inv = {{Vox::COBBLE, 1}, {Items::STICK, 3}};
    const Inventory before = inv;
    // One cobble short of the two that row 0 needs. The sticks must also come through untouched.
    EXPECT_FALSE(Items::craft(inv, 0, NO_STATIONS, state));
    EXPECT_FALSE(Items::craft(inv, 99, ALL_STATIONS, state));
    EXPECT_FALSE(Items::take_inputs(inv, -5, ALL_STATIONS, state));
    EXPECT_EQ(inv, before);
}

TEST(CraftRules, creative_takes_nothing_but_needs_stations) {
    CraftState state;
    state.creative = true;
    Inventory empty;
    // Creative mode waives both the ingredients and the fuel of a furnace row, with nothing in the
    // bag.
    EXPECT_TRUE(Items::can_craft(empty, 41, {.furnace = true}, state));
    EXPECT_TRUE(Items::take_inputs(empty, 41, {.furnace = true}, state));
    EXPECT_TRUE(empty.empty());
    // The station is still required.
    EXPECT_FALSE(Items::can_craft(empty, 41, NO_STATIONS, state));
    EXPECT_TRUE(Items::craft(empty, 75, {.table = true}, state));
    // The output is added as usual and marked as crafted, with no entries left behind for inputs
    // that were not paid.
    EXPECT_EQ(empty, (Inventory{{Items::RIFLE, 1}}));
    EXPECT_TRUE(state.is_crafted(Items::RIFLE));
}

TEST(CraftRules, locked_rows_cannot_be_crafted) {
    CraftState state;
    const Inventory inv = {{Items::LURKER_GLAND, 1}, {Vox::GLASS, 1}, {Items::METAL_FRAGMENT, 1}};
    // Holding the gland is not enough. The row opens through the crafted mark, which the next line
    // sets.
    EXPECT_FALSE(Items::can_craft(inv, 59, {.table = true}, state));
    state.mark_crafted(Items::LURKER_GLAND);
    EXPECT_TRUE(Items::can_craft(inv, 59, {.table = true}, state));
}

TEST(CraftRules, inputs_text) {
    // Fuel is listed last, after the inputs, and a row that burns nothing leaves it out.
    EXPECT_EQ(Items::inputs_text(28), "Земля x4, дрова x2");
    EXPECT_EQ(Items::inputs_text(0), "Булыжник x2");
    EXPECT_EQ(Items::inputs_text(5), "Доски (любые) x2");
    EXPECT_EQ(Items::inputs_text(7), "Обшивка корпуса x2, Металлические фрагменты x8, Микросхема x1");
    EXPECT_EQ(Items::inputs_text(33), "Брёвна (любые) x2") << "a furnace row without fuel";
    EXPECT_EQ(Items::inputs_text(-1), "");
}

TEST(CraftRules, every_row_crafts_from_exactly_its_inputs) {
    // Give each row just its inputs (groups as their first member) plus its
    // fuel in sticks: one unit less of anything refuses it; with all of it the
    // row crafts and leaves only the output behind.
    CraftState state = everything_crafted();
    for (int k = 0; k < Items::RECIPE_COUNT; ++k) {
        SCOPED_TRACE(k);
        const Recipe& r = *Items::recipe(k);
        Inventory inv;
        for (const ItemCount& in : r.inputs()) {
            // Empty for a plain item, which then stands for itself.
            const auto members = Items::group_of(in.item);
            Contents::add(inv, members.empty() ? in.item : members.front(), in.count);
        }
        // A stick is worth one point, so the fuel number is also the number of sticks, and taking
        // one away leaves the row exactly one point short. Adding merges with sticks that are
        // already there as an input.
        Contents::add(inv, Items::STICK, r.fuel);
        for (const auto& [item, n] : inv) {
            // Takes the unit from a copy, so each item is tested against the otherwise full set
            // and inv stays whole for the craft below.
            Inventory fewer = inv;
            Contents::take(fewer, item, 1);
            EXPECT_FALSE(Items::can_craft(fewer, k, ALL_STATIONS, state)) << "one " << item << " short";
        }
        ASSERT_TRUE(Items::craft(inv, k, ALL_STATIONS, state));
        // Comparing the whole inventory catches both a leftover input and a wrong output count.
        EXPECT_EQ(inv, (Inventory{{r.out, r.count}}));
    }
}

}  // namespace
