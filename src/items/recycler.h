#pragma once
// The recycler takes crafted items apart again: a reverse recipe per item,
// derived once from the workbench and cutter rows of the recipe table, and a
// random draw that loses part of the value.
#include <span>
#include <vector>

#include "engine/core/rng.h"
#include "items/contents.h"

struct RecyclePart {
    ItemId item;
    double amount;  // input count per one item made
};

// "lost" names the input kind lost entirely, -1 when none was.
struct RecycleResult {
    Inventory out;
    ItemId lost = -1;
    bool operator==(const RecycleResult&) const = default;
};

class Recycler {
public:
    static constexpr double SEC_BASE = 4.0;
    static constexpr double SEC_PER_UNIT = 1.5;
    static constexpr double SEC_MIN = 5.0;
    static constexpr double SEC_MAX = 30.0;
    static constexpr int OUT_MAX = 64;

    static bool can_recycle(ItemId item);
    // In the recipe's input order; group ids are kept as they stand in the recipe.
    static std::span<const RecyclePart> parts_of(ItemId item);
    static double secs_for(ItemId item);
    static int max_units(ItemId item);
    // A part that is a group id comes out as the group's first member: the
    // crafting rules never treat a stored group id as a real item.
    static RecycleResult roll(ItemId item, engine::Rng& rng);
    // The ids that have a reverse recipe, ascending.
    static std::vector<ItemId> recyclable_items();
};
