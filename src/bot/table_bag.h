#pragma once
// Whether a bag makes a tool at a work table it sets down first: the table's
// planks and cobble, then the tool's own inputs, with planks cut from logs
// (four a log), sticks from planks (four from two) and metal fragments from
// iron ingots (three an ingot) on the way, as the bot's crafting does.
#include <functional>
#include <map>

#include "items/recipe_table.h"
#include "world/item_ids.h"

class TableBag {
public:
    using Count = std::function<int(ItemId)>;
    // `table` is the work table's row, or null when the bag already holds one.
    static bool affords(const Recipe* table, const Recipe& tool, const Count& count);

private:
    struct Need {
        int planks = 0, sticks = 0, fragments = 0, cobble = 0;
        std::map<ItemId, int> other;  // inputs taken as they are in the bag
    };
    static void add(Need& need, const Recipe& row);
};
