// The quarry's and the furnace's rules by role and state: who detours to
// ore and digs on whatever the cobble, who smelts ore, the glass still to
// smelt, and the smelting job the furnace gets next.
#include "bot/ore_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "planet/vox.h"

namespace {

using Work = OreRules::Work;
using Job = OreRules::Job;

OreRules::Count bag(std::map<ItemId, int> items) {
    return [items](ItemId i) { return items.count(i) ? items.at(i) : 0; };
}

// {role, role job, rocket under way, ore hunt, metal wanted, metal errand};
// an ore hunt is always a metal errand's.
const Work MINER{"miner", true, false, false, false};
const Work MINER_HOUSE{"miner", false, false, false, false};
const Work ROCKET{"explorer", true, true, false, false};
const Work ROCKET_HOUSE{"explorer", false, true, false, false};
const Work ROCKET_READY{"explorer", true, false, false, false};
const Work BUILDER{"builder", true, false, false, false};
const Work HUNT{"builder", true, false, true, false, true};
const Work ERRAND_HOUSE{"builder", false, false, false, false, true};
const Work FIT_METAL{"builder", true, false, false, true};

}  // namespace

TEST(OreRules, who_detours_to_ore_and_digs_on_and_who_smelts_ore) {
    struct Case {
        const char* what;
        Work work;
        bool wants_ore, smelts_ore;
    };
    const std::vector<Case> cases = {
        {"a miner at its role", MINER, true, true},
        {"a miner building its house", MINER_HOUSE, false, true},
        {"an explorer with its rocket under way", ROCKET, true, true},
        {"an explorer building its house", ROCKET_HOUSE, false, true},
        {"an explorer whose rocket stands", ROCKET_READY, false, true},
        {"a builder", BUILDER, false, false},
        {"a builder on an ore hunt", HUNT, true, true},
        {"a builder wanting ingots", FIT_METAL, false, true},
        {"a farmer on an ore hunt", {"farmer", true, false, true, false, true}, true, true},
        {"a builder fetching metal for its house", ERRAND_HOUSE, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OreRules::wants_ore(c.work), c.wants_ore) << c.what;
        EXPECT_EQ(OreRules::smelts_ore(c.work), c.smelts_ore) << c.what;
    }
}

TEST(OreRules, a_builder_leaves_its_quarry_with_the_plan_s_stone_and_a_furnace_s_worth_or_a_full_load) {
    const int roomy = 1000;
    EXPECT_EQ(OreRules::stone_wanted(10, 4, false, roomy), 16);
    EXPECT_EQ(OreRules::stone_wanted(10, 4, true, roomy), 24);
    EXPECT_EQ(OreRules::stone_wanted(0, 0, false, roomy), 2);
    EXPECT_EQ(OreRules::stone_wanted(70, 6, true, roomy), 86);
    EXPECT_EQ(OreRules::stone_wanted(300, 6, true, roomy), OreRules::STONE_LOAD);
    // A bag with room for only so much more leaves the stair with that.
    EXPECT_EQ(OreRules::stone_wanted(300, 6, true, 70), 70);
}

TEST(OreRules, the_pad_s_glass_counts_only_for_a_rocket_under_way_at_the_role_job) {
    struct Case {
        const char* what;
        Work work;
        int want;
    };
    // Plan 6, carried 2, pad 2, queued 1, output 1.
    const std::vector<Case> cases = {
        {"a builder", BUILDER, 2},
        {"an explorer with its rocket under way", ROCKET, 4},
        {"an explorer building its house", ROCKET_HOUSE, 2},
        {"an explorer whose rocket stands", ROCKET_READY, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(OreRules::glass_wanted(c.work, 6, 2, 2, 1, 1), c.want) << c.what;
    EXPECT_EQ(OreRules::glass_wanted(ROCKET, 0, 0, 2, 0, 0), 2) << "the pad alone";
}

TEST(OreRules, the_furnace_gets_the_first_job_that_applies) {
    const Job glass{Vox::GLASS, Vox::SAND}, brick{Vox::BRICK, Vox::DIRT};
    const Job iron{ItemIds::IRON_INGOT, Vox::IRON_ORE}, copper{ItemIds::COPPER_INGOT, Vox::COPPER_ORE};
    const Job gold{ItemIds::GOLD_INGOT, Vox::GOLD_ORE}, frag_iron{ItemIds::IRON_INGOT, ItemIds::METAL_FRAGMENT};
    const ItemId FRAG = ItemIds::METAL_FRAGMENT;
    struct Case {
        const char* what;
        Work work;
        std::map<ItemId, int> carried;
        OreRules::Wants wants;  // glass, bricks, fragments kept, iron short
        std::optional<Job> job;
    };
    const std::vector<Case> cases = {
        {"sand while glass is wanted", BUILDER, {{Vox::SAND, 1}, {Vox::DIRT, 4}}, {1, 4, 0, 0}, glass},
        {"no glass wanted: bricks", BUILDER, {{Vox::SAND, 1}, {Vox::DIRT, 4}}, {0, 4, 0, 0}, brick},
        {"too little dirt for bricks", BUILDER, {{Vox::DIRT, 3}}, {0, 4, 0, 0}, std::nullopt},
        {"a builder keeps its ore", BUILDER, {{Vox::IRON_ORE, 2}}, {}, std::nullopt},
        {"an ore hunt smelts the ore it dug", HUNT, {{Vox::COPPER_ORE, 1}}, {}, copper},
        {"ingots wanted for the fit-out", FIT_METAL, {{Vox::GOLD_ORE, 1}}, {}, gold},
        {"ore fetched for the house's metal", ERRAND_HOUSE, {{Vox::IRON_ORE, 1}}, {}, iron},
        {"iron ore before copper and gold", MINER, {{Vox::GOLD_ORE, 1}, {Vox::COPPER_ORE, 1}, {Vox::IRON_ORE, 1}}, {},
         iron},
        {"copper before gold", MINER_HOUSE, {{Vox::GOLD_ORE, 1}, {Vox::COPPER_ORE, 1}}, {}, copper},
        // Fragments: three beyond those the pad keeps, while the rocket lacks iron.
        {"fragments beyond the pad's", ROCKET, {{FRAG, 15}}, {0, 0, 12, 5}, frag_iron},
        {"fragments beyond the pad's, house job", ROCKET_HOUSE, {{FRAG, 3}}, {0, 0, 0, 1}, frag_iron},
        {"only the pad's fragments and two", ROCKET, {{FRAG, 14}}, {0, 0, 12, 5}, std::nullopt},
        {"the rocket lacks no iron", ROCKET, {{FRAG, 15}}, {0, 0, 12, 0}, std::nullopt},
        {"the rocket stands", ROCKET_READY, {{FRAG, 30}}, {0, 0, 0, 5}, std::nullopt},
        {"a miner keeps its fragments", MINER, {{FRAG, 30}}, {0, 0, 0, 5}, std::nullopt},
        {"ore before fragments", ROCKET, {{FRAG, 30}, {Vox::IRON_ORE, 1}}, {0, 0, 0, 5}, iron},
        {"nothing to smelt", ROCKET, {}, {3, 3, 0, 5}, std::nullopt},
        // The jackhammer's ingots before the panes; a builder's ore beyond them stays in the bag.
        {"the jackhammer's iron before glass", BUILDER, {{Vox::SAND, 4}, {Vox::IRON_ORE, 3}}, {4, 0, 0, 0, 3, 1}, iron},
        {"its copper once its iron is in", BUILDER, {{Vox::IRON_ORE, 3}, {Vox::COPPER_ORE, 1}}, {0, 0, 0, 0, 0, 1},
         copper},
        {"its ingots all in", BUILDER, {{Vox::IRON_ORE, 3}, {Vox::COPPER_ORE, 1}}, {0, 0, 0, 0, 0, 0}, std::nullopt},
        // Windows all the house lacks: no ore takes a place the panes want.
        {"the last panes before a miner's ore", MINER, {{Vox::SAND, 2}, {Vox::IRON_ORE, 3}}, {4, 0, 0, 0, 0, 0, true},
         glass},
        {"the last panes' sand still to fetch: the ore waits", MINER, {{Vox::IRON_ORE, 3}}, {4, 0, 0, 0, 0, 0, true},
         std::nullopt},
        {"the jackhammer's iron waits for the last panes", BUILDER, {{Vox::SAND, 4}, {Vox::IRON_ORE, 3}},
         {4, 0, 0, 0, 3, 1, true}, glass},
        // Panes counted as coming may still fall short (a box the client
        // counted before the server had it): the ore waits until they are laid.
        {"the last panes all queued: the ore waits", ROCKET, {{Vox::IRON_ORE, 5}, {Vox::SAND, 19}},
         {0, 0, 0, 0, 0, 0, true}, std::nullopt},
        {"the last panes all queued: bricks and fragments wait too", ROCKET,
         {{Vox::DIRT, 64}, {FRAG, 15}}, {0, 4, 0, 5, 0, 0, true}, std::nullopt},
        {"the house done: the ore goes in", ROCKET, {{Vox::IRON_ORE, 5}, {Vox::SAND, 19}}, {0, 0, 0, 0, 0, 0}, iron},
        // Panes late for the walls left: they go in ahead of the jackhammer's ingots, whose ore waits only for sand.
        {"late panes before the jackhammer's iron", BUILDER, {{Vox::SAND, 4}, {Vox::IRON_ORE, 3}},
         {4, 0, 0, 0, 3, 1, false, true}, glass},
        {"late panes' sand still to fetch: the jackhammer's iron goes in", BUILDER, {{Vox::IRON_ORE, 3}},
         {4, 0, 0, 0, 3, 1, false, true}, iron},
    };
    for (const Case& c : cases) {
        const std::optional<Job> got = OreRules::smelt_choice(c.work, bag(c.carried), c.wants);
        ASSERT_EQ(got.has_value(), c.job.has_value()) << c.what;
        if (got) {
            EXPECT_EQ(*got, *c.job) << c.what << ": " << got->out << " from " << got->in;
        }
    }
}
