/*
 * Puts a price on every item id by walking the recipes down to a table of base values. The first
 * call to value_of fills one table for all ids, and later calls just read it. For each id the walk
 * tries the base value, then group members, then pan recipes, then ordinary recipes, and stops at
 * the first source that applies.
 */
#include "items/item_values.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

#include "items/cookware.h"
#include "items/item_catalogue.h"
#include "items/recipe_table.h"

namespace {

using I = ItemIds;

constexpr BaseValue BASE_VALUE[] = {
    {I::EGG, 1},
    {I::WORM, 0.5},
    {I::FISH_CARP, 1.5},
    {I::FISH_PERCH, 1.5},
    {I::FISH_BREAM, 2},
    {I::FISH_PIKE, 3},
    {I::CHIP, 25},
    {I::HULL_BLUEPRINT, 40},
    {I::CHITIN, 2},
    {I::LURKER_GLAND, 8},
    {I::BROOD_CORE, 40},
    {I::AMBER_HEART, 12},
    {I::ARCHITECT_SHARD, 30},
    {I::HUNTER_FANG, 25},
    {I::GLOW_TISSUE, 6},
    {I::LIVING_SEED, 40},
    {I::DUNE_SILK, 4},
    {I::CHIEF_HORN, 40},
    {I::GLOW_SHROOM, 1.5},
    {I::TRAP_NECTAR, 3},
    {I::WORM_TOOTH, 20},
    {I::WOLF_PELT, 3},
    {I::MUSH_BOROVIK, 1.5},
    // Every other mushroom, edible or poisonous.
    {I::MUSHROOM, 1},
    {I::MUSH_PODBER, 1},
    {I::MUSH_PODOSIN, 1},
    {I::MUSH_LISICHKA, 1},
    {I::MUSH_MASLENOK, 1},
    {I::MUSH_OPENOK, 1},
    {I::MUSH_RYZHIK, 1},
    {I::MUSH_GRUZD, 1},
    {I::MUSH_SYROEZHKA, 1},
    {I::MUSH_POGANKA, 1},
    {I::MUSH_MUHOMOR, 1},
    {I::MUSH_PANTHER, 1},
    {I::MUSH_GALERINA, 1},
    {I::MUSH_FALSE_OPENOK, 1},
    {I::MUSH_SATAN, 1},
    {I::MUSH_SVINUSHKA, 1},
    {I::MUSH_FALSE_PUFF, 1},
};
static_assert(std::size(BASE_VALUE) == size_t(ItemValues::BASE_VALUE_COUNT), "40 base values");

// What no row makes and no base value names is worth this much; a recipe
// walk that leads back to the item being valued also meets it.
constexpr double UNMADE_VALUE = 1.0;

// The memoised walk over the recipe rules. Run once for every id in
// ascending order, so a value never depends on which item a caller asked
// about first.
class ValueWalk {
public:
    double value(ItemId item) {
        if (item < 0 || item >= I::ID_LIMIT) return UNMADE_VALUE;
        if (_known[size_t(item)]) return *_known[size_t(item)];
        const double v = compute(item);
        _known[size_t(item)] = v;
        return v;
    }

private:
    double compute(ItemId item) {
        if (item == I::ENERGY_CELL) return value(I::ENERGY_CELL_EMPTY);  // a charged cell is worth an empty one
        for (const BaseValue& b : BASE_VALUE)
            if (b.item == item) return b.value;
        if (ItemCatalogue::is_group(item)) return cheapest_member(item);

        // Written before the recursion so that a loop in the recipes ends: if A is made from B and
        // B from A, the inner request for A finds this value instead of recursing forever. The
        // final result then replaces it in value().
        _known[size_t(item)] = UNMADE_VALUE;
        for (const PanRecipe& row : Cookware::pan_recipes()) {
            // The first pan row for a dish settles its value, and ordinary recipes are not
            // consulted after it.
            if (row.dish != item) continue;
            double sum = 0.0;
            for (const ItemCount& n : row.need_list()) sum += value(n.item) * n.count;
            return sum;
        }
        std::optional<double> best;
        for (const Recipe& r : RecipeTable::recipes()) {
            if (r.out != item) continue;
            double sum = 0.0;
            for (const ItemCount& in : r.inputs()) sum += value(in.item) * in.count;
            // Price of one piece: inputs worth 3 that yield 2 items give 1.5. The max keeps a zero
            // count from dividing by zero.
            const double per_item = sum / std::max(r.count, 1);
            if (!best || per_item < *best) best = per_item;
        }
        return best.value_or(UNMADE_VALUE);
    }

    // A group costs what its cheapest member does: the fish are worth 1.5, 1.5, 2 and 3, so
    // ANY_FISH is worth 1.5.
    double cheapest_member(ItemId group) {
        std::optional<double> best;
        for (ItemId m : ItemCatalogue::group_of(group)) {
            const double v = value(m);
            if (!best || v < *best) best = v;
        }
        return best.value_or(UNMADE_VALUE);
    }

    std::array<std::optional<double>, I::ID_LIMIT> _known{};
};

// Built on first use rather than at program start, and just once, as a function-local static.
const std::array<double, I::ID_LIMIT>& value_table() {
    static const std::array<double, I::ID_LIMIT> table = [] {
        ValueWalk walk;
        std::array<double, I::ID_LIMIT> out{};
        for (ItemId id = 0; id < I::ID_LIMIT; ++id) out[size_t(id)] = walk.value(id);
        return out;
    }();
    return table;
}

}  // namespace

std::span<const BaseValue> ItemValues::base_values() { return BASE_VALUE; }

double ItemValues::value_of(ItemId item) {
    if (item < 0 || item >= I::ID_LIMIT) return UNMADE_VALUE;
    return value_table()[size_t(item)];
}

double ItemValues::value_of_inv(const Inventory& contents) {
    double sum = 0.0;
    // Negative counts add nothing instead of lowering the sum; 2 chips and 1 egg give 2 * 25 + 1 =
    // 51.
    for (const auto& [item, n] : contents) sum += value_of(item) * std::max(n, 0);
    return sum;
}
