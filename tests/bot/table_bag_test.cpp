// What a bag must hold to make a work table and a tool at it, counted the
// way the bot's crafting makes its planks, sticks and metal fragments.
#include <gtest/gtest.h>

#include <map>

#include "bot/table_bag.h"
#include "items/items.h"
#include "planet/vox.h"

namespace {

const Recipe& row_of(ItemId item) {
    for (int k = 0;; ++k) {
        const Recipe* r = Items::recipe(k);
        if (!r) break;
        if (r->out == item && r->need().empty()) return *r;
    }
    static const Recipe none{};
    ADD_FAILURE() << "no recipe for " << item;
    return none;
}

}  // namespace

TEST(TableBag, counts_planks_from_logs_sticks_from_planks_and_fragments_from_ingots) {
    struct Case {
        const char* what;
        bool with_table;  // the table still to be made
        ItemId tool;
        std::map<ItemId, int> bag;
        bool affords;
    };
    const Case cases[] = {
        // Table 4 planks + 4 cobble, shovel 2 planks + 2 sticks, the sticks 2 planks more.
        {"eight planks and four cobble", true, ItemIds::SHOVEL_WOOD, {{Vox::PLANKS, 8}, {Vox::COBBLE, 4}}, true},
        {"seven planks", true, ItemIds::SHOVEL_WOOD, {{Vox::PLANKS, 7}, {Vox::COBBLE, 4}}, false},
        {"two logs", true, ItemIds::SHOVEL_WOOD, {{Vox::LOG, 2}, {Vox::COBBLE, 4}}, true},
        {"three cobble", true, ItemIds::SHOVEL_WOOD, {{Vox::LOG, 2}, {Vox::COBBLE, 3}}, false},
        {"sticks in the bag spare the planks", true, ItemIds::SHOVEL_WOOD,
         {{Vox::PLANKS, 6}, {ItemIds::STICK, 2}, {Vox::COBBLE, 4}}, true},
        {"a table in the bag: the shovel alone", false, ItemIds::SHOVEL_WOOD, {{Vox::PLANKS, 4}}, true},
        {"a table in the bag, three planks", false, ItemIds::SHOVEL_WOOD, {{Vox::PLANKS, 3}}, false},
        {"an iron shovel from an ingot", false, ItemIds::SHOVEL_IRON, {{ItemIds::IRON_INGOT, 1}, {Vox::PLANKS, 2}}, true},
        {"an iron shovel, no metal", false, ItemIds::SHOVEL_IRON, {{Vox::PLANKS, 4}}, false},
        // Inputs made nowhere on the way are counted as they lie in the bag.
        {"a jackhammer's ingots", false, ItemIds::PICK_IRON,
         {{ItemIds::IRON_INGOT, 3}, {ItemIds::COPPER_INGOT, 1}, {ItemIds::STICK, 2}}, true},
        {"a jackhammer without its copper", false, ItemIds::PICK_IRON,
         {{ItemIds::IRON_INGOT, 3}, {ItemIds::STICK, 2}}, false},
    };
    const Recipe& table = row_of(Vox::TABLE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto count = [&c](ItemId item) {
            const auto it = c.bag.find(item);
            return it == c.bag.end() ? 0 : it->second;
        };
        EXPECT_EQ(TableBag::affords(c.with_table ? &table : nullptr, row_of(c.tool), count), c.affords);
    }
}
