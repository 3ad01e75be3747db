/*
 * Adds up the inputs of the table and the tool into one Need, then checks it against the bag's
 * counts. Summing first matters: planks or cobble spent on the table can't be counted again for
 * the tool. Shortfalls are then turned back into raw materials, sticks into planks and fragments
 * into ingots, before the final comparison.
 */
#include "bot/table_bag.h"

#include <algorithm>

#include "planet/vox.h"

namespace {

constexpr int PLANKS_A_LOG = 4;
constexpr int STICKS_A_CRAFT = 4;
constexpr int PLANKS_A_STICK_CRAFT = 2;
constexpr int FRAGMENTS_AN_INGOT = 3;

}  // namespace

void TableBag::add(Need& need, const Recipe& row) {
    for (const ItemCount& in : row.inputs()) {
        if (in.item == ItemIds::ANY_PLANKS || in.item == Vox::PLANKS) need.planks += in.count;
        else if (in.item == ItemIds::STICK) need.sticks += in.count;
        else if (in.item == ItemIds::METAL_FRAGMENT) need.fragments += in.count;
        else if (in.item == Vox::COBBLE) need.cobble += in.count;
        else need.other[in.item] += in.count;
    }
}

bool TableBag::affords(const Recipe* table, const Recipe& tool, const Count& count) {
    Need need;
    if (table) add(need, *table);
    add(need, tool);
    for (const auto& [item, n] : need.other)
        if (count(item) < n) return false;
    const int short_sticks = std::max(0, need.sticks - count(ItemIds::STICK));
    // Whole crafts are rounded up before the planks are multiplied in: 5 sticks short take 8 / 4 =
    // 2 crafts, so 4 planks.
    need.planks += (short_sticks + STICKS_A_CRAFT - 1) / STICKS_A_CRAFT * PLANKS_A_STICK_CRAFT;
    const int short_fragments = std::max(0, need.fragments - count(ItemIds::METAL_FRAGMENT));
    // The ingots cut into fragments come on top of any the rows take whole.
    const auto whole = need.other.find(ItemIds::IRON_INGOT);
    // With 4 fragments short and 1 ingot taken whole, 6 / 3 + 1 = 3 ingots are needed.
    const int ingots = (short_fragments + FRAGMENTS_AN_INGOT - 1) / FRAGMENTS_AN_INGOT +
                       (whole == need.other.end() ? 0 : whole->second);
    return count(Vox::PLANKS) + PLANKS_A_LOG * count(Vox::LOG) >= need.planks && count(Vox::COBBLE) >= need.cobble &&
           count(ItemIds::IRON_INGOT) >= ingots;
}
