#pragma once
// What the bot puts into a chest: the rule per chest job mode over the
// items of its bag. Tools and weapons stay with it, so do the building
// basics and the food it needs; a surplus of stone and dirt goes, and so
// does everything it has no use for.
#include <string_view>

#include "world/item_ids.h"

class BotStore {
public:
    static constexpr int COBBLE_KEEP = 24;
    static constexpr int DIRT_KEEP = 16;
    static constexpr int STORE_FOOD_EXTRA = 8;  // above the food keep, food may go

    struct Bag {
        int count = 0;          // of this item in the bag
        int food_points = 0;    // of the whole bag
        int food_keep = 10;
        bool arming = false;    // held for the guns
    };
    static bool should_store(ItemId item, std::string_view mode, const Bag& bag);
    // Food points held back: 6 for a farmer, 10 for the others.
    static int food_keep(std::string_view role) { return role == "farmer" ? 6 : 10; }
};
