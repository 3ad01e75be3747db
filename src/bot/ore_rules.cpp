#include "bot/ore_rules.h"

#include <algorithm>

#include "bot/bot_home_file.h"
#include "planet/vox.h"

namespace {

constexpr int STONE_SPARE = 2;
constexpr int FURNACE_COBBLE = 8;

}  // namespace

bool OreRules::wants_ore(const Work& w) {
    return (w.role_job && (w.role == "miner" || w.rocket_busy)) || w.ore_hunt;
}

bool OreRules::smelts_ore(const Work& w) {
    // Ore fetched for a lacking metal is smelted too, whatever the role:
    // else the errand would walk it to the furnace again and again.
    return w.role == "miner" || w.role == "explorer" || w.metal_wanted || w.metal_errand;
}

int OreRules::stone_wanted(int plan_cobble, int plan_stone_brick, bool furnace_to_make, int carry) {
    const int want = plan_cobble + plan_stone_brick + STONE_SPARE + (furnace_to_make ? FURNACE_COBBLE : 0);
    return std::min({want, STONE_LOAD, carry});
}

bool OreRules::deep_quarry(std::string_view role, int plan_stone) {
    return role == "miner" || plan_stone > stair_stone(QuarryRecord::SHALLOW);
}

int OreRules::glass_wanted(const Work& w, int plan_missing, int carried, int pad_missing, int queued, int output) {
    int n = plan_missing - carried;
    if (w.rocket_busy && w.role_job) n += pad_missing;
    return n - queued - output;
}

std::optional<OreRules::Job> OreRules::smelt_choice(const Work& w, const Count& carried, const Wants& wants) {
    // With the windows all the house lacks, the panes alone go in, also once
    // every pane looks covered: a count that falls short by one puts that
    // pane behind every job loaded meanwhile, and the house's end with it.
    if (wants.windows_left)
        return wants.glass > 0 && carried(Vox::SAND) > 0 ? std::optional<Job>(Job{Vox::GLASS, Vox::SAND})
                                                         : std::nullopt;
    if (wants.panes_late && wants.glass > 0 && carried(Vox::SAND) > 0) return Job{Vox::GLASS, Vox::SAND};
    if (wants.pick_iron > 0 && carried(Vox::IRON_ORE) > 0) return Job{ItemIds::IRON_INGOT, Vox::IRON_ORE};
    if (wants.pick_copper > 0 && carried(Vox::COPPER_ORE) > 0) return Job{ItemIds::COPPER_INGOT, Vox::COPPER_ORE};
    if (carried(Vox::SAND) > 0 && wants.glass > 0) return Job{Vox::GLASS, Vox::SAND};
    if (carried(Vox::DIRT) >= BRICK_DIRT && wants.bricks > 0) return Job{Vox::BRICK, Vox::DIRT};
    if (smelts_ore(w))
        for (const Job& ore : {Job{ItemIds::IRON_INGOT, Vox::IRON_ORE}, Job{ItemIds::COPPER_INGOT, Vox::COPPER_ORE},
                               Job{ItemIds::GOLD_INGOT, Vox::GOLD_ORE}})
            if (carried(ore.in) > 0) return ore;
    if (w.rocket_busy && carried(ItemIds::METAL_FRAGMENT) >= FRAGMENTS_PER_INGOT + wants.frag_keep &&
        wants.iron_short > 0)
        return Job{ItemIds::IRON_INGOT, ItemIds::METAL_FRAGMENT};
    return std::nullopt;
}
