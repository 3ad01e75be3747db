#pragma once
// The rocket's numbers that hold without a hero: which items count as rocket
// material, what a crew member hands the explorer, the metal fragments kept
// back for the pad's metal blocks, and the raw iron, copper and chips the
// missing parts still need.
#include <functional>
#include <string_view>

#include "items/contents.h"
#include "world/item_ids.h"
#include "planet/vox.h"

class RocketRules {
public:
    static constexpr ItemId ROCKET_ITEMS[] = {
        ItemIds::IRON_INGOT, ItemIds::COPPER_INGOT,   ItemIds::GOLD_INGOT, ItemIds::METAL_FRAGMENT, ItemIds::CHIP,
        ItemIds::HULL_PLATE, ItemIds::HULL_BLUEPRINT, ItemIds::ENGINE,     ItemIds::TANK,           ItemIds::NAVCOMP,
        Vox::METAL_BLOCK,    Vox::IRON_ORE,           Vox::COPPER_ORE,     Vox::GOLD_ORE};
    static constexpr ItemId RARE[] = {ItemIds::CHIP, ItemIds::HULL_PLATE, ItemIds::HULL_BLUEPRINT, ItemIds::GOLD_INGOT};
    static constexpr int DELIVER_MIN = 6;

    using Count = std::function<int(ItemId)>;
    static bool rocket_item(ItemId item);
    // The parts a pad still lacks for all four stages: the stages' needs
    // added up, less what the pad holds; no entry for a part it has enough of.
    static Inventory pad_short(const Inventory& contents);

    struct Delivery {
        int count = 0;
        bool rare = false;
        // Worth the walk: six items, or anything rare.
        bool worth() const { return count >= DELIVER_MIN || rare; }
    };
    // What the "give_rocket" mode hands over: every rocket item carried, the
    // metal fragments only beyond 2 unless the bot is a raider.
    static Delivery delivery(std::string_view role, const Count& carried);
    // Fragments kept back for the pad's metal blocks: none once the pad
    // stands or is carried, else 3 for each of the 4 blocks not carried.
    static int frag_keep(bool pad_placed_or_carried, int metal_blocks);

    struct Missing {
        int engines = 0, tanks = 0, plates = 0, navcomps = 0;
    };
    struct Raw {
        int fe = 0, cu = 0, chip = 0;
        bool gold = false, blueprint = false;
        // Iron ingots still to smelt: the iron less the ingots and iron ore
        // carried. The spare fragments count as iron in "fe", so that no ore
        // is dug for them, but only smelting turns them into ingots: they
        // are what this number is smelted from.
        int fe_ingots = 0;
    };
    // The raw shortfall of the parts still to make (less those carried).
    static Raw raw(const Missing& parts, bool pad_placed_or_carried, const Count& carried, bool gold_ever_made,
                   bool blueprint_needed);
};
