// The steps toward the jackhammer by what the bag and the house furnace
// hold, and the ore a stair still turns aside to for it.
#include "bot/pick_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "planet/vox.h"

namespace {

using Step = PickRules::Step;
using Metal = PickRules::Metal;  // ingots, ore, smelting, output

// A metal passed as {} counts as none carried, smelting or out, and the pick is absent unless
// asked for. The designated names must keep the order in which Stock declares its fields.
PickRules::Stock stock(Metal iron, Metal copper, bool pick = false) {
    return {.has_pick = pick, .iron = iron, .copper = copper};
}

}  // namespace

TEST(PickRules, the_next_step_toward_the_jackhammer) {
    struct Case {
        const char* what;
        PickRules::Stock s;
        bool long_dig;
        Step step;
    };
    // The tool takes three iron and one copper, counted over the bag and the furnace together. 2
    // ingots + 1 ore make the three, so the ore is loaded; 2 ore alone fall short and nothing is
    // loaded. With 2 out and 1 still smelting the bot waits; 1 carried + 2 out covers the need, so
    // it takes them.
    const std::vector<Case> cases = {
        {"ingots for it", stock({3, 0, 0, 0}, {1, 0, 0, 0}), true, Step::CRAFT},
        {"ingots for it, a short dig", stock({3, 0, 0, 0}, {1, 0, 0, 0}), false, Step::NONE},
        {"the tool at hand", stock({3, 0, 0, 0}, {1, 0, 0, 0}, true), true, Step::NONE},
        {"ore for all of it", stock({0, 3, 0, 0}, {0, 1, 0, 0}), true, Step::LOAD},
        {"ingots and ore for the rest", stock({2, 1, 0, 0}, {0, 1, 0, 0}), true, Step::LOAD},
        {"iron short", stock({0, 2, 0, 0}, {0, 1, 0, 0}), true, Step::NONE},
        {"copper short", stock({0, 5, 0, 0}, {0, 0, 0, 0}), true, Step::NONE},
        {"all of it smelting", stock({0, 0, 3, 0}, {0, 0, 1, 0}), true, Step::NONE},
        {"smelting and more ore than it needs", stock({0, 4, 3, 0}, {0, 2, 1, 0}), true, Step::NONE},
        {"part of it out, the rest smelting", stock({0, 0, 1, 2}, {0, 0, 1, 0}), true, Step::NONE},
        {"all of it out", stock({0, 0, 0, 3}, {0, 0, 0, 1}), true, Step::TAKE},
        {"part carried, the rest out", stock({1, 0, 0, 2}, {1, 0, 0, 0}), true, Step::TAKE},
    };
    // Compared as ints so that a failure prints plain numbers beside the row's label.
    for (const Case& c : cases) EXPECT_EQ(int(PickRules::next(c.s, c.long_dig)), int(c.step)) << c.what;
}

TEST(PickRules, a_stair_turns_aside_only_to_the_ore_the_tool_is_still_short_of) {
    struct Case {
        const char* what;
        PickRules::Stock s;
        bool iron, copper, gold;
    };
    // Ore carried, smelting metal and finished output all count against the need: 1 ore + 2
    // smelting cover the three iron, so the stair passes iron by. Gold is no part of the tool.
    const std::vector<Case> cases = {
        {"nothing yet", stock({}, {}), true, true, false},
        {"iron ore for it carried", stock({0, 3, 0, 0}, {}), false, true, false},
        {"iron smelting, copper out", stock({0, 1, 2, 0}, {0, 0, 0, 1}), false, false, false},
        {"the tool at hand", stock({}, {}, true), false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PickRules::ore_short(c.s, Vox::IRON_ORE), c.iron) << c.what;
        EXPECT_EQ(PickRules::ore_short(c.s, Vox::COPPER_ORE), c.copper) << c.what;
        EXPECT_EQ(PickRules::ore_short(c.s, Vox::GOLD_ORE), c.gold) << c.what;
    }
    // 3 needed - 1 ingot - 1 smelting leaves 1 to load, although 4 ore are carried.
    EXPECT_EQ(PickRules::iron_to_smelt(stock({1, 4, 1, 0}, {})), 1);
    EXPECT_EQ(PickRules::copper_to_smelt(stock({}, {0, 2, 0, 0})), 1);
    // With the tool at hand nothing more is needed, whatever ore is left.
    EXPECT_EQ(PickRules::iron_to_smelt(stock({0, 4, 0, 0}, {}, true)), 0);
}
