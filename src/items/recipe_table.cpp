/*
 * Holds the crafting data as compile-time tables and answers lookups over them: recipes by row
 * index, job times by output item, fuels as an ordered list and station names by enum value.
 * Nothing here changes at run time, so the lookups share no mutable state and may be called in any
 * order. The spans, pointers and string views handed out refer to static storage and stay valid
 * for the whole program. Build-time checks cover the recipe rows and the sizes of the recipe and
 * fuel tables, so a row that breaks them stops compilation.
 */
#include "items/recipe_table.h"

#include <iterator>

#include "planet/vox.h"

namespace {

using I = ItemIds;
using S = Station;

// Fields run output, count, station, fuel, inputs, gate: row 28 turns 4 dirt into 4 brick at a
// furnace for 2 fuel points. The trailing number is the row's index, so existing rows must keep
// their places. Inputs fill the slots from the front, because inputs() stops at the first count of
// 0; rows 72 to 74 use all seven. ANY_ ids stand only among inputs, never as an output. Each gated
// row (62, 63, 68, 69, 70) is another way to an output that an ungated row also makes, and its
// gate is one of its own inputs.
constexpr Recipe RECIPES[] = {
    {I::SHARP_STONE, 1, S::HAND, 0, {{{Vox::COBBLE, 2}}}, 0},  // 0
    {Vox::PLANKS, 4, S::HAND, 0, {{{Vox::LOG, 1}}}, 0},  // 1
    {Vox::BIRCH_PLANKS, 4, S::HAND, 0, {{{Vox::BIRCH_LOG, 1}}}, 0},  // 2
    {Vox::ASPEN_PLANKS, 4, S::HAND, 0, {{{Vox::ASPEN_LOG, 1}}}, 0},  // 3
    {Vox::SPRUCE_PLANKS, 4, S::HAND, 0, {{{Vox::SPRUCE_LOG, 1}}}, 0},  // 4
    {I::STICK, 4, S::HAND, 0, {{{I::ANY_PLANKS, 2}}}, 0},  // 5
    {I::HOE, 1, S::HAND, 0, {{{I::ANY_PLANKS, 2}, {I::STICK, 2}}}, 0},  // 6
    {I::HAZMAT, 1, S::TABLE, 0, {{{I::HULL_PLATE, 2}, {I::METAL_FRAGMENT, 8}, {I::CHIP, 1}}}, 0},  // 7
    {I::POT, 1, S::TABLE, 0, {{{I::IRON_INGOT, 2}, {I::METAL_FRAGMENT, 2}}}, 0},  // 8
    {I::BUCKET, 1, S::TABLE, 0, {{{I::IRON_INGOT, 1}, {I::METAL_FRAGMENT, 3}}}, 0},  // 9
    {I::STOVE, 1, S::TABLE, 0, {{{I::IRON_INGOT, 3}, {I::METAL_FRAGMENT, 4}, {Vox::BRICK, 4}}}, 0},  // 10
    {I::STAIRS, 4, S::TABLE, 0, {{{Vox::COBBLE, 6}}}, 0},  // 11
    {Vox::CUTTER, 1, S::TABLE, 0, {{{I::METAL_FRAGMENT, 6}, {Vox::STONE_BRICK, 4}, {I::IRON_INGOT, 2}}}, 0},  // 12
    {I::COPPER_WIRE, 2, S::HAND, 0, {{{I::COPPER_INGOT, 1}, {I::GRASS_TUFT, 2}}}, 0},  // 13
    {I::ROPE, 1, S::HAND, 0, {{{I::GRASS_TUFT, 4}}}, 0},  // 14
    {I::SCANNER, 1, S::TABLE, 0, {{{I::COPPER_INGOT, 1}, {I::METAL_FRAGMENT, 2}, {I::STICK, 2}}}, 0},  // 15
    {I::PAGER, 1, S::TABLE, 0, {{{I::CHIP, 1}, {I::COPPER_WIRE, 2}, {Vox::GLASS, 1}, {I::METAL_FRAGMENT, 2}}}, 0},  // 16
    {I::LAMP, 1, S::TABLE, 0, {{{I::METAL_FRAGMENT, 1}, {Vox::GLASS, 1}, {I::CHARCOAL, 10}}}, 0},  // 17
    {Vox::TABLE, 1, S::HAND, 0, {{{I::ANY_PLANKS, 4}, {Vox::COBBLE, 4}}}, 0},  // 18
    {I::DOOR, 1, S::TABLE, 0, {{{I::ANY_PLANKS, 6}, {I::STICK, 2}}}, 0},  // 19
    {I::CHEST, 1, S::TABLE, 0, {{{I::ANY_PLANKS, 8}}}, 0},  // 20
    {I::SAFE, 1, S::TABLE, 0, {{{Vox::METAL_BLOCK, 2}, {I::IRON_INGOT, 6}, {I::COPPER_INGOT, 2}, {I::CHIP, 1}}}, 0},  // 21
    {I::BED, 1, S::TABLE, 0, {{{I::ANY_PLANKS, 4}, {I::STICK, 2}}}, 0},  // 22
    {I::LADDER, 3, S::HAND, 0, {{{I::STICK, 4}, {I::ROPE, 1}}}, 0},  // 23
    {I::FENCE, 2, S::TABLE, 0, {{{I::ANY_PLANKS, 2}, {I::STICK, 4}}}, 0},  // 24
    {I::GATE, 1, S::TABLE, 0, {{{I::FENCE, 2}, {I::ANY_PLANKS, 2}}}, 0},  // 25
    {Vox::FURNACE, 1, S::TABLE, 0, {{{Vox::COBBLE, 8}}}, 0},  // 26
    {Vox::STONE_BRICK, 4, S::TABLE, 0, {{{Vox::COBBLE, 4}}}, 0},  // 27
    {Vox::BRICK, 4, S::FURNACE, 2, {{{Vox::DIRT, 4}}}, 0},  // 28
    {Vox::METAL_BLOCK, 2, S::TABLE, 0, {{{I::METAL_FRAGMENT, 6}}}, 0},  // 29
    {I::AXE_IRON, 1, S::TABLE, 0, {{{I::METAL_FRAGMENT, 1}, {I::STICK, 2}}}, 0},  // 30
    {I::PICK_IRON, 1, S::TABLE, 0, {{{I::IRON_INGOT, 3}, {I::COPPER_INGOT, 1}, {I::STICK, 2}}}, 0},  // 31
    {I::SHOVEL_IRON, 1, S::TABLE, 0, {{{I::METAL_FRAGMENT, 1}, {I::STICK, 2}}}, 0},  // 32
    {I::CHARCOAL, 2, S::FURNACE, 0, {{{I::ANY_LOG, 2}}}, 0},  // 33
    {I::IRON_INGOT, 1, S::FURNACE, 1, {{{Vox::IRON_ORE, 1}}}, 0},  // 34
    {I::METAL_FRAGMENT, 3, S::TABLE, 0, {{{I::IRON_INGOT, 1}}}, 0},  // 35
    {I::IRON_INGOT, 1, S::FURNACE, 1, {{{I::METAL_FRAGMENT, 3}}}, 0},  // 36
    {I::IRON_INGOT, 1, S::FURNACE, 1, {{{Vox::SLAG, 4}}}, 0},  // 37
    {I::COPPER_INGOT, 1, S::FURNACE, 1, {{{Vox::COPPER_ORE, 1}}}, 0},  // 38
    {I::GOLD_INGOT, 1, S::FURNACE, 1, {{{Vox::GOLD_ORE, 1}}}, 0},  // 39
    {Vox::GLASS, 1, S::FURNACE, 1, {{{Vox::SAND, 1}}}, 0},  // 40
    {I::SILICON, 1, S::FURNACE, 1, {{{Vox::SAND, 2}, {I::CHARCOAL, 1}}}, 0},  // 41
    {I::SILICON_WAFER, 2, S::CUTTER, 0, {{{I::SILICON, 1}}}, 0},  // 42
    {I::RAW_DIAMOND, 1, S::FURNACE, 6, {{{Vox::DIAMOND_ORE, 1}}}, 0},  // 43
    {I::DIAMOND, 1, S::CUTTER, 0, {{{I::RAW_DIAMOND, 1}}}, 0},  // 44
    {I::POD, 1, S::TABLE, 0, {{{I::HULL_PLATE, 4}, {I::CHIP, 2}, {Vox::GLASS, 2}, {I::IRON_INGOT, 4}, {I::GOLD_INGOT, 2}, {I::SILICON_WAFER, 4}}}, 0},  // 45
    {I::SOLAR_PANEL, 1, S::TABLE, 0, {{{I::SILICON_WAFER, 2}, {Vox::GLASS, 1}, {I::COPPER_INGOT, 1}, {I::COPPER_WIRE, 2}}}, 0},  // 46
    {I::WIND_TURBINE, 1, S::TABLE, 0, {{{I::IRON_INGOT, 3}, {I::COPPER_WIRE, 3}, {I::METAL_FRAGMENT, 6}, {I::COPPER_INGOT, 1}}}, 0},  // 47
    {I::BATTERY, 1, S::TABLE, 0, {{{I::COPPER_WIRE, 3}, {I::METAL_FRAGMENT, 6}, {I::IRON_INGOT, 1}}}, 0},  // 48
    {I::RECYCLER, 1, S::TABLE, 0, {{{I::IRON_INGOT, 6}, {I::COPPER_WIRE, 4}, {I::CHIP, 2}, {I::SILICON_WAFER, 2}, {I::BATTERY, 1}, {Vox::METAL_BLOCK, 1}}}, 0},  // 49
    {I::CONTROLLER, 1, S::TABLE, 0, {{{I::COPPER_WIRE, 2}, {Vox::METAL_BLOCK, 1}, {I::COPPER_INGOT, 1}, {I::CHIP, 1}}}, 0},  // 50
    {I::CONDUIT, 4, S::TABLE, 0, {{{I::COPPER_WIRE, 1}, {Vox::STONE_BRICK, 2}}}, 0},  // 51
    {I::JUNCTION, 1, S::TABLE, 0, {{{I::COPPER_WIRE, 3}, {I::METAL_FRAGMENT, 4}, {I::CHIP, 1}}}, 0},  // 52
    {I::SOCKET, 1, S::TABLE, 0, {{{I::COPPER_WIRE, 2}, {I::METAL_FRAGMENT, 2}, {Vox::STONE_BRICK, 1}}}, 0},  // 53
    {I::ELECTRIC_LAMP, 2, S::TABLE, 0, {{{I::COPPER_WIRE, 1}, {Vox::GLASS, 1}, {I::METAL_FRAGMENT, 1}}}, 0},  // 54
    {I::POWER_SWITCH, 1, S::TABLE, 0, {{{I::COPPER_WIRE, 1}, {I::METAL_FRAGMENT, 2}}}, 0},  // 55
    {I::ENERGY_CELL_EMPTY, 2, S::TABLE, 0, {{{I::COPPER_WIRE, 1}, {I::METAL_FRAGMENT, 2}, {I::SILICON_WAFER, 1}}}, 0},  // 56
    {I::BLASTER, 1, S::TABLE, 0, {{{I::IRON_INGOT, 3}, {I::COPPER_WIRE, 4}, {I::CHIP, 1}, {I::DIAMOND, 1}, {I::SILICON_WAFER, 2}}}, 0},  // 57
    {I::CHITIN_ARMOR, 1, S::TABLE, 0, {{{I::CHITIN, 8}, {I::ROPE, 2}, {I::METAL_FRAGMENT, 4}}}, 0},  // 58
    {I::STIM, 2, S::TABLE, 0, {{{I::LURKER_GLAND, 1}, {Vox::GLASS, 1}, {I::METAL_FRAGMENT, 1}}}, 0},  // 59
    {I::ENERGY_CELL, 6, S::TABLE, 0, {{{I::BROOD_CORE, 1}, {I::ENERGY_CELL_EMPTY, 6}}}, 0},  // 60
    {I::RESIN_PATCH, 2, S::TABLE, 0, {{{Vox::RESIN, 3}, {I::ROPE, 1}}}, 0},  // 61
    {I::STIM, 3, S::TABLE, 0, {{{I::AMBER_HEART, 1}, {Vox::GLASS, 1}, {I::METAL_FRAGMENT, 1}}}, I::AMBER_HEART},  // 62
    {I::ENERGY_CELL, 4, S::TABLE, 0, {{{I::ARCHITECT_SHARD, 1}, {I::ENERGY_CELL_EMPTY, 4}}}, I::ARCHITECT_SHARD},  // 63
    {I::PLASMA_CUTTER, 1, S::TABLE, 0, {{{I::HUNTER_FANG, 2}, {I::ARCHITECT_SHARD, 1}, {I::GOLD_INGOT, 2}, {I::ENERGY_CELL, 1}}}, 0},  // 64
    {I::QUIET_BOOTS, 1, S::TABLE, 0, {{{I::GLOW_TISSUE, 3}, {I::ROPE, 2}, {I::CHITIN, 2}}}, 0},  // 65
    {I::REGENERATOR, 1, S::TABLE, 0, {{{I::LIVING_SEED, 1}, {I::STIM, 2}, {I::GLOW_TISSUE, 2}}}, 0},  // 66
    {I::KVARRA_SHIELD, 1, S::TABLE, 0, {{{I::DUNE_SILK, 4}, {I::STICK, 4}, {I::IRON_INGOT, 1}}}, 0},  // 67
    {I::ROPE, 2, S::HAND, 0, {{{I::DUNE_SILK, 1}}}, I::DUNE_SILK},  // 68
    {I::STIM, 1, S::TABLE, 0, {{{I::TRAP_NECTAR, 2}, {I::GLOW_SHROOM, 2}, {Vox::GLASS, 1}}}, I::TRAP_NECTAR},  // 69
    {I::ENERGY_CELL, 3, S::TABLE, 0, {{{I::WORM_TOOTH, 1}, {I::ENERGY_CELL_EMPTY, 3}}}, I::WORM_TOOTH},  // 70
    {I::FUR_COAT, 1, S::TABLE, 0, {{{I::WOLF_PELT, 3}, {I::ROPE, 1}}}, 0},  // 71
    {I::SABER_BLUE, 1, S::TABLE, 0, {{{I::IRON_INGOT, 2}, {I::GOLD_INGOT, 1}, {I::CHIP, 2}, {I::COPPER_WIRE, 2}, {I::ENERGY_CELL, 1}, {I::WORM_TOOTH, 1}, {I::DIAMOND, 1}}}, 0},  // 72
    {I::SABER_GREEN, 1, S::TABLE, 0, {{{I::IRON_INGOT, 2}, {I::GOLD_INGOT, 1}, {I::CHIP, 2}, {I::COPPER_WIRE, 2}, {I::ENERGY_CELL, 1}, {I::GLOW_TISSUE, 2}, {I::DIAMOND, 1}}}, 0},  // 73
    {I::SABER_RED, 1, S::TABLE, 0, {{{I::IRON_INGOT, 2}, {I::GOLD_INGOT, 1}, {I::CHIP, 2}, {I::COPPER_WIRE, 2}, {I::ENERGY_CELL, 1}, {I::AMBER_HEART, 1}, {I::DIAMOND, 1}}}, 0},  // 74
    {I::RIFLE, 1, S::TABLE, 0, {{{I::IRON_INGOT, 6}, {I::COPPER_WIRE, 6}, {I::CHIP, 2}, {I::GOLD_INGOT, 1}, {I::DIAMOND, 2}, {I::SILICON_WAFER, 4}}}, 0},  // 75
    {I::HULL_PLATE, 1, S::TABLE, 0, {{{I::IRON_INGOT, 3}, {I::ANY_PLANKS, 1}}}, 0},  // 76
    {I::ENGINE, 1, S::TABLE, 0, {{{I::IRON_INGOT, 4}, {I::COPPER_INGOT, 2}}}, 0},  // 77
    {I::TANK, 1, S::TABLE, 0, {{{I::IRON_INGOT, 3}, {I::COPPER_INGOT, 1}}}, 0},  // 78
    {I::NAVCOMP, 1, S::TABLE, 0, {{{I::CHIP, 2}, {I::COPPER_INGOT, 1}, {I::IRON_INGOT, 1}}}, 0},  // 79
    {I::LAUNCH_PAD, 1, S::TABLE, 0, {{{Vox::STONE_BRICK, 16}, {Vox::METAL_BLOCK, 4}, {I::IRON_INGOT, 4}}}, 0},  // 80
    {I::COOKED_POTATO, 1, S::STOVE, 0, {{{I::POTATO, 1}}}, 0},  // 81
    {I::ACTIVE_CHARCOAL, 1, S::FURNACE, 0, {{{I::CHARCOAL, 2}}}, 0},  // 82
    {I::FISHING_ROD, 1, S::TABLE, 0, {{{I::STICK, 3}, {I::ROPE, 1}, {I::METAL_FRAGMENT, 1}}}, 0},  // 83
    {I::FISH_TRAP, 1, S::TABLE, 0, {{{I::STICK, 6}, {I::ROPE, 2}}}, 0},  // 84
    {I::PAN, 1, S::TABLE, 0, {{{I::IRON_INGOT, 2}, {I::STICK, 1}}}, 0},  // 85
    {I::DINING_TABLE, 1, S::TABLE, 0, {{{I::ANY_PLANKS, 6}, {I::STICK, 4}}}, 0},  // 86
    {I::CHICKEN_APPLE, 1, S::STOVE, 0, {{{I::RAW_CHICKEN, 1}, {I::APPLE, 2}}}, 0},  // 87
    {I::FLASHLIGHT, 1, S::TABLE, 0, {{{I::IRON_INGOT, 1}, {I::COPPER_INGOT, 1}, {Vox::GLASS, 1}}}, 0},  // 88
    {I::STEWED_MUSHROOMS, 1, S::STOVE, 0, {{{I::ANY_MUSHROOM, 3}, {I::APPLE, 2}}}, 0},  // 89
    {I::CHICKEN_ROAST, 1, S::STOVE, 0, {{{I::RAW_CHICKEN, 2}, {I::POTATO, 2}, {I::ANY_MUSHROOM, 1}}}, 0},  // 90
    // Appended, not slotted in by the hoe: rows are addressed by index on the wire and in bots.
    // Without it no hero could dig dirt before finding metal for the iron shovel.
    {I::SHOVEL_WOOD, 1, S::TABLE, 0, {{{I::ANY_PLANKS, 2}, {I::STICK, 2}}}, 0},  // 91
};
// recipe() checks its index against RECIPE_COUNT and not against the array, so the two must agree:
// too large a constant would let it read past the end, too small a one would hide the last rows.
// Adding a row means raising the constant in the header as well.
static_assert(std::size(RECIPES) == size_t(RecipeTable::RECIPE_COUNT), "92 recipe rows");

// Being constexpr, it runs during the build to feed the static_assert below; one bad row makes the
// whole table fail.
constexpr bool rows_well_formed() {
    for (const Recipe& r : RECIPES) {
        // inputs() is already empty when the first slot has count 0, even if later slots are
        // filled, so this also catches a row whose first input was left blank.
        if (r.count < 1 || r.inputs().empty()) return false;
        // The rule runs one way: a furnace row may burn nothing, as rows 33 and 82 do for the two
        // kinds of charcoal, but a hand, table, cutter or stove row with a fuel cost is refused.
        if (r.fuel != 0 && r.station != S::FURNACE) return false;
    }
    return true;
}
static_assert(rows_well_formed(), "every row makes at least one item from inputs; only furnaces burn fuel");

// The order is part of the data: points rise from 1 to 8 down the list, so the weakest fuel is
// spent first, and moving a row changes what a player loses. Each wood is listed by its own id,
// with no group id. Two logs burned as they are give 10 points, while row 33 turns them into 2
// charcoal worth 16 and burns no fuel for it.
constexpr FuelRow FUELS[] = {
    {I::STICK, 1},        {Vox::PLANKS, 2},    {Vox::BIRCH_PLANKS, 2}, {Vox::ASPEN_PLANKS, 2},
    {Vox::SPRUCE_PLANKS, 2}, {Vox::LOG, 5},    {Vox::BIRCH_LOG, 5},    {Vox::ASPEN_LOG, 5},
    {Vox::SPRUCE_LOG, 5}, {I::CHARCOAL, 8},
};
// Catches a row lost or added by accident; a deliberate change to the fuels has to change this
// number too.
static_assert(std::size(FUELS) == 10, "ten fuel items");

// One job time, keyed by the item that comes out and not by the recipe row.
struct JobTime {
    ItemId out;
    double seconds;
};
// Covers the cutter and the stove as well as the furnace: each output of those three stations has
// an entry. Rows with the same output share one time, so an iron ingot takes 120 seconds whether
// it comes from ore (row 34), fragments (row 36) or slag (row 37).
constexpr JobTime SMELT_TIME[] = {
    {Vox::BRICK, 60},        {I::CHARCOAL, 30},      {I::IRON_INGOT, 120},     {I::COPPER_INGOT, 120},
    {I::GOLD_INGOT, 120},    {Vox::GLASS, 45},       {I::SILICON, 90},         {I::SILICON_WAFER, 120},
    {I::RAW_DIAMOND, 900},   {I::DIAMOND, 900},      {I::COOKED_POTATO, 30},   {I::ACTIVE_CHARCOAL, 45},
    {I::CHICKEN_APPLE, 45},  {I::STEWED_MUSHROOMS, 60}, {I::CHICKEN_ROAST, 90},
};

// Ties a station to its code and to the word shown for it; both views point at string literals, so
// nothing has to own them.
struct StationText {
    Station station;
    std::string_view code;
    std::string_view word;
};
// One entry for each Station value. The lookups compare the station field, so the order here is
// free, but a new station needs its own entry: without one both lookups return an empty view and
// the build gives no error.
constexpr StationText STATIONS[] = {
    {S::HAND, "", "в руках"},
    {S::TABLE, "table", "верстак"},
    {S::FURNACE, "furnace", "печь"},
    {S::CUTTER, "cutter", "резательный станок"},
    {S::STOVE, "stove", "плита"},
};

}  // namespace

// Rows come in index order, so a position in this span is the same index that recipe() takes.
std::span<const Recipe> RecipeTable::recipes() { return RECIPES; }

const Recipe* RecipeTable::recipe(int index) {
    // The index is signed and can come from the wire or a bot, so both ends are checked: 0 to 91
    // give a row, while -1 and 92 give nullptr, which the caller must test for.
    if (index < 0 || index >= RECIPE_COUNT) return nullptr;
    return &RECIPES[index];
}

// Hands the rows out in burning order; a caller that sorts or regroups them loses that order.
std::span<const FuelRow> RecipeTable::fuels() { return FUELS; }

// The first match wins, so a second entry for the same item would never be read. The station is
// not looked at: the answer depends on the output alone.
double RecipeTable::job_seconds(ItemId out) {
    for (const JobTime& t : SMELT_TIME)
        if (t.out == out) return t.seconds;
    // Reached for an item without an entry, such as the door made at the table, which gets 60
    // seconds. A new furnace, cutter or stove output left out of SMELT_TIME silently gets the same
    // time.
    return DEFAULT_JOB_SECONDS;
}

// Scans the station table for the matching entry; the code is the fixed ASCII name, kept apart
// from the Russian word so that the wording can change without touching it.
std::string_view RecipeTable::station_code(Station station) {
    for (const StationText& s : STATIONS)
        if (s.station == station) return s.code;
    // Only a value with no entry in STATIONS gets here, for example an enum cast from an
    // out-of-range number.
    return {};
}

// Works like station_code over the same table, but returns the Russian word as UTF-8 or whatever
// encoding the source literals are built with, so its size counts bytes and not letters.
std::string_view RecipeTable::station_word(Station station) {
    for (const StationText& s : STATIONS)
        if (s.station == station) return s.word;
    return {};
}
