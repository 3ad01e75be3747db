#pragma once
// The tech tree: which items must be made or obtained before a recipe for an
// item is offered, and how deep each item sits in the tree.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "items/craft_state.h"
#include "world/item_ids.h"

struct UnlockRow {
    static constexpr int MAX_PREREQS = 3;
    ItemId item;
    std::array<ItemId, MAX_PREREQS> prereqs;  // unused slots are 0

    constexpr std::span<const ItemId> needs() const {
        size_t n = 0;
        while (n < prereqs.size() && prereqs[n] != 0) ++n;
        return {prereqs.data(), n};
    }
};

class TechTree {
public:
    static constexpr int UNLOCK_COUNT = 77;

    static std::span<const UnlockRow> unlocks();
    // The prerequisites of item in tree order; empty when it has no entry.
    static std::span<const ItemId> prerequisites(ItemId item);

    static bool is_unlocked(ItemId item, const CraftState& state);
    // Names of the prerequisites not yet crafted, in tree order.
    static std::vector<std::string> missing_for(ItemId item, const CraftState& state);
    static bool recipe_unlocked(int index, const CraftState& state);
    static std::vector<std::string> recipe_missing(int index, const CraftState& state);
    // 0 without an entry or prerequisites, else 1 + the deepest prerequisite.
    static int tech_depth(ItemId item);
};
