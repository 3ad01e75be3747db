// The rocket's numbers: what a crew member hands the explorer, the
// fragments kept for the pad, and the raw shortfall of the missing parts.
#include "bot/rocket_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// The lambda owns a copy of the map, so the counter may outlive the row or temporary it was made
// from. An item missing from the map counts as 0, where at() alone would throw.
RocketRules::Count bag(std::map<ItemId, int> items) {
    return [items](ItemId i) { return items.count(i) ? items.at(i) : 0; };
}

}  // namespace

TEST(RocketRules, a_crew_member_delivers_six_items_or_anything_rare) {
    struct Case {
        const char* role;
        std::map<ItemId, int> carried;
        int count;
        bool worth;
    };
    // The count covers rocket goods only: nine apples add nothing. Ingots and ore add up, 4 + 2 =
    // 6, which reaches the threshold, while 5 does not. A warrior's 7 fragments less the 2 it
    // keeps give 5, so the trip is not worth it; a single chip or blueprint is worth it at any
    // count.
    const std::vector<Case> cases = {
        {"builder", {{ItemIds::IRON_INGOT, 5}}, 5, false},
        {"builder", {{ItemIds::CHIP, 1}}, 1, true},
        {"miner", {{ItemIds::IRON_INGOT, 4}, {Vox::COPPER_ORE, 2}}, 6, true},
        // Others keep two fragments; a raider hands over all of them.
        {"warrior", {{ItemIds::METAL_FRAGMENT, 7}}, 5, false},
        {"raider", {{ItemIds::METAL_FRAGMENT, 7}}, 7, true},
        {"warrior", {{ItemIds::METAL_FRAGMENT, 2}, {ItemIds::APPLE, 9}}, 0, false},
        {"builder", {{ItemIds::HULL_BLUEPRINT, 1}}, 1, true},
    };
    for (const Case& c : cases) {
        const RocketRules::Delivery d = RocketRules::delivery(c.role, bag(c.carried));
        EXPECT_EQ(d.count, c.count) << c.role;
        EXPECT_EQ(d.worth(), c.worth) << c.role;
    }
}

TEST(RocketRules, fragments_kept_for_the_pad_s_metal_blocks) {
    // The second argument is how many of the four metal blocks are already there, and each one
    // lacking keeps three fragments: (4 - 1) x 3 = 9. Once the pad is placed nothing is kept.
    EXPECT_EQ(RocketRules::frag_keep(false, 4), 0);
    EXPECT_EQ(RocketRules::frag_keep(false, 1), 9);
    EXPECT_EQ(RocketRules::frag_keep(false, 0), 12);
    EXPECT_EQ(RocketRules::frag_keep(true, 0), 0);
}

TEST(RocketRules, the_raw_shortfall_of_the_missing_parts) {
    // In order: engines, tanks, hull plates and the navigation computer still to be made.
    const RocketRules::Missing all{2, 2, 8, 1};
    struct Case {
        const char* what;
        RocketRules::Missing parts;
        bool pad;
        std::map<ItemId, int> carried;
        bool gold_made;
        int fe, cu, chip;
        bool gold;
        int fe_ingots;
    };
    // Iron per part is 4 for an engine, 3 for a tank or plate and 1 for the computer; the pad adds
    // 8. Two engines and the computer carried thus take 39 down to 39 - 8 - 1 = 30. Three
    // fragments make one ingot, rounded down: 39 - 10 ingots - 5 ore - 7/3 = 22. fe_ingots leaves
    // the fragments out, hence 24. Surplus stops at zero: 9 copper against 7 gives 0, not -2.
    const std::vector<Case> cases = {
        // Nothing made, loaded or carried: 4×2 + 3×2 + 3×8 + 1 + 4 + 4 iron, 2×2 + 2 + 1 copper, 2 chips.
        {"from nothing", all, false, {}, false, 47, 7, 2, true, 47},
        {"the pad placed", all, true, {}, false, 39, 7, 2, true, 39},
        {"parts carried count as made", all, true, {{ItemIds::ENGINE, 2}, {ItemIds::NAVCOMP, 1}}, false, 30, 2, 0, false,
         30},
        {"ingots, ore and spare fragments", all, true,
         {{ItemIds::IRON_INGOT, 10}, {Vox::IRON_ORE, 5}, {ItemIds::METAL_FRAGMENT, 7}, {ItemIds::COPPER_INGOT, 9}},
         false, 22, 0, 2, true, 24},
        {"fragments kept for the blocks", all, false, {{ItemIds::METAL_FRAGMENT, 12}}, false, 47, 7, 2, true, 47},
        {"a gold ingot made before", all, true, {}, true, 39, 7, 2, false, 39},
        {"gold ore carried", all, true, {{Vox::GOLD_ORE, 1}}, false, 39, 7, 2, false, 39},
        // Fragments enough for the computer's iron need no ore, but are no ingot until smelted.
        {"fragments cover the iron", {0, 0, 0, 1}, true, {{ItemIds::METAL_FRAGMENT, 6}}, false, 0, 1, 2, true, 1},
    };
    for (const Case& c : cases) {
        const RocketRules::Raw r = RocketRules::raw(c.parts, c.pad, bag(c.carried), c.gold_made, false);
        EXPECT_EQ(r.fe, c.fe) << c.what;
        EXPECT_EQ(r.cu, c.cu) << c.what;
        EXPECT_EQ(r.chip, c.chip) << c.what;
        EXPECT_EQ(r.gold, c.gold) << c.what;
        EXPECT_EQ(r.fe_ingots, c.fe_ingots) << c.what;
    }
}

TEST(RocketRules, a_pad_lacks_the_four_stages_less_what_it_holds) {
    // Serves both as what an empty pad lacks and as the contents of a full one, so the two rows
    // check each other.
    const Inventory all = {{ItemIds::ENGINE, 2},     {ItemIds::TANK, 2}, {ItemIds::HULL_PLATE, 8},
                           {ItemIds::NAVCOMP, 1},    {Vox::GLASS, 2}};
    struct Case {
        const char* what;
        Inventory contents;
        Inventory lacks;
    };
    // Each part is subtracted on its own and held between nothing and what the stages take. 8
    // plates - 3 held leaves 5; five engines against two leave no entry and pay for nothing else;
    // -4 tanks count as none, so 2 are lacking, not 6.
    const std::vector<Case> cases = {
        {"empty pad", {}, all},
        {"first stage done, some plates",
         {{ItemIds::ENGINE, 2}, {ItemIds::HULL_PLATE, 3}},
         {{ItemIds::TANK, 2}, {ItemIds::HULL_PLATE, 5}, {ItemIds::NAVCOMP, 1}, {Vox::GLASS, 2}}},
        // More than a stage takes never counts against another part.
        {"too many engines", {{ItemIds::ENGINE, 5}, {ItemIds::TANK, 2}, {ItemIds::HULL_PLATE, 8}},
         {{ItemIds::NAVCOMP, 1}, {Vox::GLASS, 2}}},
        {"a hostile negative count", {{ItemIds::TANK, -4}}, all},
        {"full pad", all, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(RocketRules::pad_short(c.contents), c.lacks) << c.what;
}
