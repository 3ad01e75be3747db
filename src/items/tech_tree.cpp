/*
 * Answers from one constant table whether an item or a recipe is open to a player, and what is
 * still missing. An unlock query finds the item's row, takes its direct prerequisites and compares
 * them with the CraftState passed in; nothing is stored here. Recipes go the same way unless they
 * carry a need list of their own. Depth follows the rows recursively down to items without
 * prerequisites.
 */
#include "items/tech_tree.h"

#include <algorithm>
#include <iterator>

#include "items/item_catalogue.h"
#include "items/recipe_table.h"
#include "planet/vox.h"

namespace {

using I = ItemIds;

// AIR (0) marks an unused slot, which no prerequisite ever is.
constexpr UnlockRow UNLOCKS[] = {
    {I::SHARP_STONE, {}},
    {Vox::PLANKS, {}},
    {I::STICK, {}},
    {I::HOE, {Vox::PLANKS, I::STICK}},
    {I::SHOVEL_WOOD, {Vox::PLANKS, I::STICK}},
    {Vox::TABLE, {Vox::PLANKS, I::STICK}},
    {I::DOOR, {Vox::TABLE}},
    {I::CHEST, {Vox::TABLE}},
    {I::SAFE, {Vox::METAL_BLOCK, I::IRON_INGOT}},
    {I::BED, {I::CHEST}},
    {I::ROPE, {}},
    {I::STOVE, {I::IRON_INGOT, Vox::BRICK}},
    {I::POT, {I::IRON_INGOT}},
    {I::PAN, {I::IRON_INGOT}},
    {I::DINING_TABLE, {Vox::TABLE}},
    {I::BUCKET, {I::IRON_INGOT}},
    {I::SOUP, {I::STOVE, I::POT, I::BUCKET}},
    {I::LADDER, {I::ROPE}},
    {I::FENCE, {Vox::TABLE}},
    {I::GATE, {I::FENCE}},
    {Vox::FURNACE, {Vox::TABLE}},
    {I::CHARCOAL, {Vox::FURNACE}},
    {Vox::GLASS, {Vox::FURNACE}},
    {Vox::BRICK, {Vox::FURNACE}},
    {I::IRON_INGOT, {Vox::FURNACE}},
    {I::COPPER_INGOT, {Vox::FURNACE}},
    {I::GOLD_INGOT, {I::IRON_INGOT}},
    {Vox::CUTTER, {I::IRON_INGOT, Vox::STONE_BRICK}},
    {I::SILICON, {Vox::FURNACE}},
    {I::SILICON_WAFER, {Vox::CUTTER}},
    {I::COPPER_WIRE, {I::COPPER_INGOT}},
    {I::SOLAR_PANEL, {I::SILICON_WAFER, I::COPPER_WIRE}},
    {I::POD, {I::SILICON_WAFER, I::GOLD_INGOT}},
    {I::WIND_TURBINE, {I::COPPER_WIRE, I::IRON_INGOT}},
    {I::BATTERY, {I::COPPER_WIRE, I::METAL_FRAGMENT}},
    {I::CONTROLLER, {I::COPPER_WIRE}},
    {I::RECYCLER, {I::CONTROLLER, I::SILICON_WAFER}},
    {I::RAW_DIAMOND, {Vox::DIAMOND_ORE}},
    {I::DIAMOND, {I::RAW_DIAMOND}},
    {I::ACTIVE_CHARCOAL, {I::CHARCOAL}},
    {I::FISHING_ROD, {Vox::TABLE}},
    {I::FISH_TRAP, {Vox::TABLE}},
    {I::CONDUIT, {I::COPPER_WIRE}},
    {I::JUNCTION, {I::CONTROLLER}},
    {I::SOCKET, {I::CONTROLLER}},
    {I::ELECTRIC_LAMP, {I::CONTROLLER}},
    {I::POWER_SWITCH, {I::CONTROLLER}},
    {I::ENERGY_CELL_EMPTY, {I::SOCKET}},
    {I::BLASTER, {I::ENERGY_CELL_EMPTY}},
    {I::RIFLE, {I::BLASTER, I::GOLD_INGOT}},
    {I::CHITIN_ARMOR, {I::CHITIN}},
    {I::STIM, {I::LURKER_GLAND}},
    {I::ENERGY_CELL, {I::BROOD_CORE}},
    {I::RESIN_PATCH, {Vox::RESIN}},
    {I::PLASMA_CUTTER, {I::HUNTER_FANG}},
    {I::QUIET_BOOTS, {I::GLOW_TISSUE}},
    {I::FLASHLIGHT, {I::IRON_INGOT, I::COPPER_INGOT}},
    {I::REGENERATOR, {I::LIVING_SEED}},
    {I::KVARRA_SHIELD, {I::DUNE_SILK}},
    {I::CHIP, {I::COPPER_INGOT}},
    {I::SCANNER, {I::COPPER_INGOT}},
    {I::PAGER, {I::COPPER_WIRE}},
    {I::LAMP, {Vox::GLASS, I::IRON_INGOT}},
    {I::AXE_IRON, {I::METAL_FRAGMENT}},
    {I::PICK_IRON, {I::IRON_INGOT}},
    {I::SHOVEL_IRON, {I::METAL_FRAGMENT}},
    {I::HAZMAT, {I::IRON_INGOT, Vox::GLASS}},
    {I::HULL_PLATE, {I::IRON_INGOT}},
    {I::ENGINE, {I::HULL_PLATE}},
    {I::TANK, {I::HULL_PLATE}},
    {I::NAVCOMP, {I::CHIP, I::GOLD_INGOT}},
    {I::SHIP, {I::ENGINE, I::TANK, I::NAVCOMP}},
    {I::LAUNCH_PAD, {Vox::METAL_BLOCK}},
    {I::FUR_COAT, {I::WOLF_PELT}},
    {I::SABER_BLUE, {I::BLASTER, I::WORM_TOOTH}},
    {I::SABER_GREEN, {I::BLASTER, I::GLOW_TISSUE}},
    {I::SABER_RED, {I::BLASTER, I::AMBER_HEART}},
};
// The count also serves as the recursion limit in tech_depth, so it has to follow the table.
static_assert(std::size(UNLOCKS) == size_t(TechTree::UNLOCK_COUNT), "77 tree entries");

// Null means no entry, as for Vox::STONE_BRICK, which is a prerequisite without a row;
// prerequisites() turns that into an empty list.
const UnlockRow* unlock_row(ItemId item) {
    for (const UnlockRow& row : UNLOCKS)
        if (row.item == item) return &row;
    return nullptr;
}

// True for an empty list, which is what opens items without prerequisites from the start.
bool all_crafted(std::span<const ItemId> items, const CraftState& state) {
    return std::all_of(items.begin(), items.end(), [&](ItemId i) { return state.is_crafted(i); });
}

std::vector<std::string> names_not_crafted(std::span<const ItemId> items, const CraftState& state) {
    std::vector<std::string> out;
    for (ItemId i : items)
        if (!state.is_crafted(i)) out.emplace_back(ItemCatalogue::name_of(i));
    return out;
}

// The tree is acyclic; the guard only keeps a broken table from recursing forever.
int depth_of(ItemId item, int guard) {
    const auto needs = TechTree::prerequisites(item);
    if (needs.empty() || guard <= 0) return 0;
    int deepest = 0;
    // The deepest branch decides: planks 0, table 1, furnace 2, iron ingot 3, gold ingot 4. POD
    // needs a wafer (5) and a gold ingot (4), so it sits at 6.
    for (ItemId n : needs) deepest = std::max(deepest, depth_of(n, guard - 1));
    return 1 + deepest;
}

}  // namespace

std::span<const UnlockRow> TechTree::unlocks() { return UNLOCKS; }

std::span<const ItemId> TechTree::prerequisites(ItemId item) {
    const UnlockRow* row = unlock_row(item);
    return row ? row->needs() : std::span<const ItemId>();
}

// Looks one level down: a gold ingot asks for a crafted iron ingot, not for the furnace behind it.
// Creative play skips the check.
bool TechTree::is_unlocked(ItemId item, const CraftState& state) {
    return state.creative || all_crafted(prerequisites(item), state);
}

// Does not look at creative, so it can name items even where is_unlocked returns true.
std::vector<std::string> TechTree::missing_for(ItemId item, const CraftState& state) {
    return names_not_crafted(prerequisites(item), state);
}

bool TechTree::recipe_unlocked(int index, const CraftState& state) {
    const Recipe* r = RecipeTable::recipe(index);
    // An unknown index stays locked even in creative play.
    if (!r) return false;
    // The recipe's own list replaces the tree's prerequisites rather than adding to them, so two
    // recipes for one output can open at different times.
    if (!r->need().empty()) return state.creative || all_crafted(r->need(), state);
    return is_unlocked(r->out, state);
}

std::vector<std::string> TechTree::recipe_missing(int index, const CraftState& state) {
    const Recipe* r = RecipeTable::recipe(index);
    // An empty result here does not mean unlocked; recipe_unlocked tells the two apart.
    if (!r) return {};
    // Must choose between the lists as recipe_unlocked does, or the names would not match what
    // blocks the recipe.
    if (!r->need().empty()) return names_not_crafted(r->need(), state);
    return missing_for(r->out, state);
}

// A chain without cycles passes through a row at most once, so a limit of UNLOCK_COUNT cuts no
// true depth short.
int TechTree::tech_depth(ItemId item) { return depth_of(item, UNLOCK_COUNT); }
