#pragma once
// Digging tools: which material kind each tool digs and how fast, how long a
// fresh tool lasts, what kind of tool a block demands, what a mined block
// yields and which footstep surface it is.
#include <span>
#include <string_view>

#include "world/item_ids.h"

struct ToolRow {
    ItemId tool;
    std::string_view kind;         // "wood", "stone" or "dirt"
    double speed;
    std::string_view second_kind;  // "" when the tool digs one kind only
    double second_speed;
    int durability;                // blocks a fresh tool digs before it breaks
};

class ToolRules {
public:
    static std::span<const ToolRow> tools();

    static bool is_tool_item(ItemId item);
    static std::string_view tool_kind(ItemId item);
    static bool tool_fits(ItemId item, std::string_view kind);
    static double tool_speed_for(ItemId item, std::string_view kind);
    static int durability_of(ItemId item);

    // The kind a block demands, "" when any hand will do.
    static std::string_view required_kind(int block);
    // The one rule of digging, for the hero's hands and the server's judge
    // alike. Whether `held` (an item id, or -1 for an empty hand) may dig the
    // block at all: a block that demands a kind needs a tool of that kind.
    static bool may_dig(int block, ItemId held);
    // The tool the block is dug with: `held` when it is a tool of the block's
    // kind, else -1 (the hand).
    static ItemId dig_tool(int block, ItemId held);
    // Seconds a dig of the block takes with `held`; negative for a block
    // nothing digs (bedrock).
    static double dig_seconds(int block, ItemId held);
    // The Russian hint shown when the needed tool is missing.
    static std::string_view kind_hint(std::string_view kind);
    // The item a mined block yields; AIR (0) means nothing.
    static ItemId drop_of(int block);
    // The footstep surface name, "" for no footstep.
    static std::string_view step_sound_for(int block);
    static bool is_air(int block);
    static bool is_tree_block(int block);
};
