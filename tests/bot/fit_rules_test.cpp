// The fit-out's numbers: what a lacking late prop asks the neighbours for,
// what a supplier may spare and hand over, the wants it believes from
// another bot's record, and the closing report by role.
#include "bot/fit_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "world/item_ids.h"

// The size and three positions are pinned, so an item inserted or moved in the list shows up here.
TEST(FitRules, the_lists_hold_their_items_in_order) {
    ASSERT_EQ(std::size(FitRules::FIT_ITEMS), 19u);
    EXPECT_EQ(FitRules::FIT_ITEMS[0], ItemIds::IRON_INGOT);
    EXPECT_EQ(FitRules::FIT_ITEMS[6], Vox::BRICK);
    EXPECT_EQ(FitRules::FIT_ITEMS[18], ItemIds::SAFE);
    // Whatever may be asked of the neighbours must also be a fit-out item; an addition to
    // ASK_ITEMS alone fails here.
    for (ItemId item : FitRules::ASK_ITEMS) EXPECT_TRUE(FitRules::fit_item(item)) << item;
    EXPECT_FALSE(FitRules::fit_item(ItemIds::ENGINE));
    EXPECT_FALSE(FitRules::ask_item(ItemIds::COPPER_WIRE));
}

// A 0 means the lack is never put to the neighbours, as with bricks, wire and planks.
TEST(FitRules, a_lacking_chip_is_asked_once_another_ask_item_twice_the_rest_never) {
    const std::vector<std::pair<ItemId, int>> cases = {
        {ItemIds::CHIP, 1},           {ItemIds::IRON_INGOT, 2}, {ItemIds::COPPER_INGOT, 2},
        {ItemIds::METAL_FRAGMENT, 2}, {Vox::BRICK, 0},          {ItemIds::COPPER_WIRE, 0},
        {Vox::PLANKS, 0},
    };
    for (const auto& [lack, n] : cases) EXPECT_EQ(FitRules::ask_for(lack), n) << lack;
}

TEST(FitRules, what_a_supplier_spares_and_what_it_hands_over) {
    struct Case {
        ItemId item;
        int carried;
        bool own_unfinished;
        int spare;
    };
    // Two metal fragments are held back: 5 carried leave 3 to spare, and 2 leave none rather than
    // a negative number. With an unfinished fit-out of its own, the bot spares none of 9 iron
    // ingots.
    const std::vector<Case> spares = {
        {ItemIds::IRON_INGOT, 5, false, 5},
        {ItemIds::METAL_FRAGMENT, 5, false, 3},
        {ItemIds::METAL_FRAGMENT, 2, false, 0},
        // A miner whose own fit-out is unfinished offers only chips beyond two.
        {ItemIds::CHIP, 5, true, 3},
        {ItemIds::CHIP, 2, true, 0},
        {ItemIds::IRON_INGOT, 9, true, 0},
        {ItemIds::CHIP, 0, false, 0},
    };
    for (const Case& c : spares)
        EXPECT_EQ(FitRules::spare(c.item, c.carried, c.own_unfinished), c.spare) << c.item << " " << c.carried;

    struct Put {
        ItemId item;
        FitRules::Give g;
        bool put;
    };
    // The first row is a give that goes through. The next ones stop it by a single cause: nothing
    // carried, the first flag off, the second on, and the third on for a chip. The fragments
    // follow the reserve of two seen above: 3 carried are enough, 2 are not.
    const std::vector<Put> puts = {
        {ItemIds::IRON_INGOT, {1, true, false, false}, true},
        {ItemIds::IRON_INGOT, {0, true, false, false}, false},
        {ItemIds::IRON_INGOT, {4, false, false, false}, false},
        {ItemIds::IRON_INGOT, {4, true, true, false}, false},
        {ItemIds::CHIP, {4, true, false, true}, false},
        {ItemIds::METAL_FRAGMENT, {3, true, false, false}, true},
        {ItemIds::METAL_FRAGMENT, {2, true, false, false}, false},
    };
    for (const Put& c : puts) EXPECT_EQ(FitRules::give_wanted(c.item, c.g), c.put) << c.item << " " << c.g.carried;
}

TEST(FitRules, wants_from_another_bot_s_record_skip_hostile_values) {
    // The record comes from another bot, so its values are checked one by one and a bad entry does
    // not spoil the good ones. 2.0 is taken as a whole 2 and 1e12 is cut to WANT_MAX, while a
    // negative count, a count given as text, a key that is no number and one too big for an int
    // are dropped.
    const engine::Json record = engine::Json::parse(R"({"wants": {
        "151": 1, "101": 2.0, "102": 1e12, "152": -4, "150": "3", "abc": 2, "101x": 2,
        "7": 5, "999999999999": 1}})");
    const std::map<ItemId, int> w = FitRules::wants_of(record);
    const std::map<ItemId, int> expected = {
        {ItemIds::CHIP, 1}, {ItemIds::IRON_INGOT, 2}, {ItemIds::COPPER_INGOT, FitRules::WANT_MAX}};
    EXPECT_EQ(w, expected);
    // Wrong shapes give an empty map and no exception: wants as a list, a fractional count, a
    // record that is itself a list, and a record without wants.
    EXPECT_TRUE(FitRules::wants_of(engine::Json::parse(R"({"wants": [1, 2]})")).empty());
    EXPECT_TRUE(FitRules::wants_of(engine::Json::parse(R"({"wants": {"152": 2.5}})")).empty());
    EXPECT_TRUE(FitRules::wants_of(engine::Json::parse(R"([1])")).empty());
    EXPECT_TRUE(FitRules::wants_of(engine::Json::parse(R"({"name": "x"})")).empty());
}

TEST(FitRules, the_ore_bricks_and_closing_report) {
    EXPECT_EQ(FitRules::ore_for(ItemIds::COPPER_INGOT), Vox::COPPER_ORE);
    EXPECT_EQ(FitRules::ore_for(ItemIds::GOLD_INGOT), Vox::GOLD_ORE);
    EXPECT_EQ(FitRules::ore_for(ItemIds::IRON_INGOT), Vox::IRON_ORE);
    // Fragments have no ore of their own and lead to iron ore, as the ingot does.
    EXPECT_EQ(FitRules::ore_for(ItemIds::METAL_FRAGMENT), Vox::IRON_ORE);
    // Comes to 8: the 7 still lacking of 10, then 4 more, less 3.
    EXPECT_EQ(FitRules::bricks_wanted(10, 3, 1, 2, 1), 7 + 4 - 3);
    // A surplus in the first pair counts as 0, not as -3.
    EXPECT_EQ(FitRules::bricks_wanted(2, 5, 0, 0, 0), 0);
    // Only that first difference stops at zero. The total may fall below it, so callers must
    // expect a negative number.
    EXPECT_EQ(FitRules::bricks_wanted(0, 0, 0, 4, 0), -4);
    struct Case {
        const char* role;
        std::vector<std::string> missing;
        const char* text;
    };
    // With nothing missing, the role picks the text: miner and raider also report the safe, while
    // farmer, friend and explorer do not. With something missing, the names are joined by commas
    // in the order given.
    const std::vector<Case> cases = {
        {"miner", {}, "ОТЧЁТ: дом обустроен - плита, станок, свет, ветряк, сейф"},
        {"raider", {}, "ОТЧЁТ: дом обустроен - плита, станок, свет, ветряк, сейф"},
        {"farmer", {}, "ОТЧЁТ: дом обустроен - плита, станок, свет, ветряк"},
        {"friend", {}, "ОТЧЁТ: дом обустроен - плита, станок, свет, ветряк"},
        {"explorer", {}, "ОТЧЁТ: дом обустроен - плита, станок, свет, ветряк"},
        {"builder", {"Сейф", "Розетка"}, "ОТЧЁТ: дом обустроен, кроме: Сейф, Розетка"},
    };
    for (const Case& c : cases) EXPECT_EQ(FitRules::done_report(c.role, c.missing), c.text) << c.role;
}
