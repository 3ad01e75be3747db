/*
 * Looks up digging, drop and footstep rules in constant tables, with block kinds and hardness
 * taken from Vox. Permission and speed are separate questions: may_dig goes by the kind a block
 * demands, while dig_tool and dig_seconds go by the kind it is made of. A dig time is given even
 * where may_dig says no, so callers have to ask may_dig first.
 */
#include "items/tool_rules.h"

#include <iterator>

#include "planet/vox.h"

namespace {

using I = ItemIds;

// Speeds divide a block's hardness: 5.0 digs five times as fast as the bare hand. A one-kind tool
// has an empty second kind with speed 0.0, which the lookups keep from matching.
constexpr ToolRow TOOLS[] = {
    {I::SHARP_STONE, "wood", 1.6, "stone", 1.25, 50},
    {I::AXE_WOOD, "wood", 2.5, "", 0.0, 60},
    {I::AXE_IRON, "wood", 5.0, "", 0.0, 50},
    {I::PICK_STONE, "stone", 2.5, "", 0.0, 90},
    {I::PICK_IRON, "stone", 5.5, "", 0.0, 500},
    {I::PLASMA_CUTTER, "stone", 9.0, "wood", 6.0, 800},
    {I::SABER_BLUE, "wood", 8.0, "", 0.0, 900},
    {I::SABER_GREEN, "wood", 8.0, "", 0.0, 900},
    {I::SABER_RED, "wood", 8.0, "", 0.0, 900},
    {I::SHOVEL_WOOD, "dirt", 2.5, "", 0.0, 50},
    {I::SHOVEL_IRON, "dirt", 5.0, "", 0.0, 50},
};
static_assert(std::size(TOOLS) == 11, "eleven digging tools");

struct KindHint {
    std::string_view kind;
    std::string_view hint;
};
constexpr KindHint KIND_HINTS[] = {
    {"wood", "нужен камень или топор"},
    {"dirt", "нужна лопата"},
    {"stone", "нужен острый камень или отбойный молоток"},
};

// Blocks that yield something other than themselves.
struct DropRow {
    int block;
    ItemId drop;
};
// A block without a row yields itself; AIR stands for no drop. Logs are settled before this table
// is searched.
constexpr DropRow DROPS[] = {
    {Vox::GRASS, Vox::DIRT},        {Vox::FARMLAND, Vox::DIRT},      {Vox::STONE, Vox::COBBLE},
    {Vox::LEAVES, Vox::AIR},        {Vox::BIRCH_LEAVES, Vox::AIR},   {Vox::ASPEN_LEAVES, Vox::AIR},
    {Vox::SPRUCE_LEAVES, Vox::AIR}, {Vox::WATER, Vox::AIR},          {Vox::BEDROCK, Vox::AIR},
};

// The footstep surface of every block id, in id order.
constexpr std::string_view STEP_SURFACES[] = {
    "",        // AIR
    "grass",   // GRASS
    "dirt",    // DIRT
    "stone",   // STONE
    "sand",    // SAND
    "wood",    // LOG
    "leaves",  // LEAVES
    "water",   // WATER
    "wood",    // PLANKS
    "gravel",  // COBBLE
    "stone",   // BEDROCK
    "gravel",  // IRON_ORE
    "gravel",  // COPPER_ORE
    "gravel",  // GOLD_ORE
    "wood",    // TABLE
    "stone",   // FURNACE
    "snow",    // SNOW
    "stone",   // STONE_BRICK
    "metal",   // METAL_BLOCK
    "glass",   // GLASS
    "stone",   // BRICK
    "dirt",    // FARMLAND
    "stone",   // CUTTER
    "resin",   // RESIN
    "slag",    // SLAG
    "gravel",  // DIAMOND_ORE
    "wood",    // BIRCH_LOG
    "leaves",  // BIRCH_LEAVES
    "wood",    // ASPEN_LOG
    "leaves",  // ASPEN_LEAVES
    "wood",    // SPRUCE_LOG
    "leaves",  // SPRUCE_LEAVES
    "wood",    // LOG_I
    "wood",    // LOG_J
    "wood",    // BIRCH_LOG_I
    "wood",    // BIRCH_LOG_J
    "wood",    // ASPEN_LOG_I
    "wood",    // ASPEN_LOG_J
    "wood",    // SPRUCE_LOG_I
    "wood",    // SPRUCE_LOG_J
    "wood",    // BIRCH_PLANKS
    "wood",    // ASPEN_PLANKS
    "wood",    // SPRUCE_PLANKS
};
// Checks the length, which keeps indexing by block id in range, but not the order: a new id needs
// its surface at the same position.
static_assert(std::size(STEP_SURFACES) == size_t(Vox::COUNT), "one surface per block id, in id order");

const ToolRow* tool_row(ItemId item) {
    for (const ToolRow& row : TOOLS)
        if (row.tool == item) return &row;
    return nullptr;
}

bool in_block_table(int block) { return block >= 0 && block < Vox::COUNT; }

}  // namespace

std::span<const ToolRow> ToolRules::tools() { return TOOLS; }

bool ToolRules::is_tool_item(ItemId item) { return tool_row(item) != nullptr; }

std::string_view ToolRules::tool_kind(ItemId item) {
    const ToolRow* row = tool_row(item);
    return row ? row->kind : std::string_view{};
}

bool ToolRules::tool_fits(ItemId item, std::string_view kind) {
    const ToolRow* row = tool_row(item);
    // The empty kind is refused first, since it would equal the empty second kind of a tool such
    // as AXE_WOOD.
    if (!row || kind.empty()) return false;
    return kind == row->kind || kind == row->second_kind;
}

double ToolRules::tool_speed_for(ItemId item, std::string_view kind) {
    const ToolRow* row = tool_row(item);
    // Without this test the empty kind would return a one-kind tool's second speed of 0.0.
    if (!row || kind.empty()) return 1.0;
    // SHARP_STONE gives 1.6 on wood, 1.25 on stone and 1.0 on dirt, the same as the bare hand.
    if (kind == row->kind) return row->speed;
    if (kind == row->second_kind) return row->second_speed;
    return 1.0;
}

int ToolRules::durability_of(ItemId item) {
    const ToolRow* row = tool_row(item);
    return row ? row->durability : 0;
}

std::string_view ToolRules::required_kind(int block) {
    // The workbench is wood, yet it comes down by hand.
    if (!in_block_table(block) || block == Vox::TABLE) return {};
    return Vox::block_kind(block);
}

bool ToolRules::may_dig(int block, ItemId held) {
    const std::string_view kind = required_kind(block);
    return kind.empty() || tool_fits(held, kind);
}

ItemId ToolRules::dig_tool(int block, ItemId held) {
    // Uses block_kind, not required_kind, so an axe still speeds up the workbench that the hand
    // may take down.
    const std::string_view kind = Vox::block_kind(block);
    if (kind.empty() || !tool_fits(held, kind)) return -1;
    return held;
}

double ToolRules::dig_seconds(int block, ItemId held) {
    const double hardness = Vox::hardness(block);
    if (hardness < 0.0) return -1.0;
    const ItemId tool = dig_tool(block, held);
    // A wood block of hardness 10 takes 2 s with AXE_IRON and 10 s with a tool that does not fit.
    return hardness / (tool >= 0 ? tool_speed_for(tool, Vox::block_kind(block)) : 1.0);
}

std::string_view ToolRules::kind_hint(std::string_view kind) {
    for (const KindHint& h : KIND_HINTS)
        if (h.kind == kind) return h.hint;
    return {};
}

ItemId ToolRules::drop_of(int block) {
    if (!in_block_table(block)) return Vox::AIR;
    if (Vox::is_log(block)) return Vox::log_base(block);
    for (const DropRow& d : DROPS)
        if (d.block == block) return d.drop;
    return block;
}

std::string_view ToolRules::step_sound_for(int block) {
    // The range test guards the array index; AIR's entry is empty as well, so both mean no
    // footstep.
    return in_block_table(block) ? STEP_SURFACES[block] : std::string_view{};
}

bool ToolRules::is_air(int block) { return block == Vox::AIR; }

bool ToolRules::is_tree_block(int block) { return Vox::is_log(block) || Vox::is_leaves(block); }
