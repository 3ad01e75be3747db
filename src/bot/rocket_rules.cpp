/*
 * Works out rocket material from item counts alone, keeping no state between calls. The counts
 * come through a callback or an inventory, so the caller decides whose goods are meant. The raw
 * shortfall leans on the fragment reserve, so that metal kept for blocks is not spent as iron as
 * well.
 */
#include "bot/rocket_rules.h"

#include <algorithm>

#include "items/ship_stages.h"

bool RocketRules::rocket_item(ItemId item) {
    return std::find(std::begin(ROCKET_ITEMS), std::end(ROCKET_ITEMS), item) != std::end(ROCKET_ITEMS);
}

Inventory RocketRules::pad_short(const Inventory& contents) {
    Inventory need;
    for (const ShipStage& stage : ShipStages::stages())
        for (const ItemCount& c : stage.need_list()) need[c.item] += c.count;
    Inventory out;
    for (const auto& [item, n] : need) {
        const auto it = contents.find(item);
        // A negative stored count is read as zero, so it cannot raise the shortfall.
        const int left = n - (it == contents.end() ? 0 : std::max(it->second, 0));
        if (left > 0) out[item] = left;
    }
    return out;
}

RocketRules::Delivery RocketRules::delivery(std::string_view role, const Count& carried) {
    Delivery d;
    for (ItemId item : ROCKET_ITEMS) {
        int n = carried(item);
        if (item == ItemIds::METAL_FRAGMENT && role != "raider") n -= 2;
        if (n <= 0) continue;
        d.count += n;
        d.rare = d.rare || std::find(std::begin(RARE), std::end(RARE), item) != std::end(RARE);
    }
    return d;
}

int RocketRules::frag_keep(bool pad_placed_or_carried, int metal_blocks) {
    // With no pad and 1 metal block this keeps (4 - 1) * 3 = 9; with 4 or more blocks it keeps
    // none.
    return pad_placed_or_carried ? 0 : std::max(4 - metal_blocks, 0) * 3;
}

RocketRules::Raw RocketRules::raw(const Missing& parts, bool pad_placed_or_carried, const Count& carried,
                                  bool gold_ever_made, bool blueprint_needed) {
    const int e = std::max(parts.engines - carried(ItemIds::ENGINE), 0);
    const int t = std::max(parts.tanks - carried(ItemIds::TANK), 0);
    const int h = std::max(parts.plates - carried(ItemIds::HULL_PLATE), 0);
    const int n = std::max(parts.navcomps - carried(ItemIds::NAVCOMP), 0);
    // One engine and one navcomp missing come to 4 + 1 = 5 iron and 2 + 1 = 3 copper.
    int fe = 4 * e + 3 * t + 3 * h + n;
    int cu = 2 * e + t + n;
    const int blocks = carried(Vox::METAL_BLOCK);
    // Without a pad and with 1 metal block this adds 4 + 3 = 7.
    if (!pad_placed_or_carried) fe += 4 + std::max(4 - blocks, 0);
    const int spare_frags = std::max(carried(ItemIds::METAL_FRAGMENT) - frag_keep(pad_placed_or_carried, blocks), 0);
    fe -= carried(ItemIds::IRON_INGOT) + carried(Vox::IRON_ORE);
    cu -= carried(ItemIds::COPPER_INGOT) + carried(Vox::COPPER_ORE);
    Raw r;
    // Taken before the fragments are subtracted: with 5 iron short and 7 spare fragments,
    // fe_ingots stays 5 while fe drops to 3.
    r.fe_ingots = std::max(fe, 0);
    fe -= spare_frags / 3;
    r.fe = std::max(fe, 0);
    r.cu = std::max(cu, 0);
    // Here n already leaves out the navcomps carried, so a finished one asks for no chips.
    r.chip = std::max(2 * n - carried(ItemIds::CHIP), 0);
    r.gold = n > 0 && !gold_ever_made && carried(ItemIds::GOLD_INGOT) <= 0 && carried(Vox::GOLD_ORE) <= 0;
    r.blueprint = blueprint_needed;
    return r;
}
