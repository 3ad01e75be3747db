#pragma once
// Tool wear: uses left of each tool item, shared by every tool of one id. An
// entry exists only for an item with a durability and holds 1..durability-1;
// a missing entry is a fresh tool.
#include "player/hand_hero.h"

class ToolWear {
public:
    // 0 for an item without durability; else the entry (the durability when
    // missing) clamped to 1..durability.
    static int left_of(const ToolWearMap& wear, int item);
    // One use of a tool with a durability: the uses left after it. At 0 the
    // tool broke and its entry is gone, so the next tool of the id is fresh.
    static int use_once(ToolWearMap& wear, int item);
    // The entry a save or kit may keep: a durability and 0 < value < durability.
    static bool keeps_entry(int item, int value);
};
