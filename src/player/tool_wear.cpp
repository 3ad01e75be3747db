/*
 * Reads and lowers the uses left of a tool, with the limits taken from ToolRules.
 */
#include "player/tool_wear.h"

#include <algorithm>

#include "items/tool_rules.h"

int ToolWear::left_of(const ToolWearMap& wear, int item) {
    const int durability = ToolRules::durability_of(item);
    if (durability <= 0) return 0;
    const auto it = wear.find(item);
    const int left = it == wear.end() ? durability : it->second;
    // A stored 0 or less still counts as one last use.
    return std::clamp(left, 1, durability);
}

int ToolWear::use_once(ToolWearMap& wear, int item) {
    if (ToolRules::durability_of(item) <= 0) return 0;
    // With durability 50 and no entry, the first use stores 49; from an entry of 1 it returns 0
    // and erases it.
    const int left = left_of(wear, item) - 1;
    if (left > 0)
        wear[item] = left;
    else
        wear.erase(item);
    return left;
}

bool ToolWear::keeps_entry(int item, int value) {
    const int durability = ToolRules::durability_of(item);
    return durability > 0 && value > 0 && value < durability;
}
