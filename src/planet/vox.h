#pragma once
// Vox: the block id space. For every id its display name, atlas tiles, dig
// hardness and material kind, and the class tests that the rest of the game
// asks of a block. Block ids are one byte in chunk data and are also the item
// ids below 43.
//
// Only constant tables and pure functions: safe on any thread at once.
#include <array>
#include <cstddef>
#include <string_view>

#include <glm/vec2.hpp>

struct RgbaImage;

// An integer 0..42 in chunk data; queries accept any int and answer sensibly.
using BlockId = int;

// One row of the block table. Tiles are atlas positions [top, bottom, side].
struct BlockRow {
    std::string_view constant;  // the id's constant name, for reports and tools
    std::string_view name;      // shown to the player
    std::array<int, 3> tiles;
    double hardness;         // seconds a bare hand needs; -1 is unbreakable
    std::string_view kind;   // "wood", "stone", "dirt" or "" (no tool class)
};

// A lying log: its upright species log and axis (1 along i, 2 along j).
struct LyingLog {
    BlockId log;
    BlockId base;
    int axis;
};

class Vox {
public:
    static constexpr BlockId AIR = 0;
    static constexpr BlockId GRASS = 1;
    static constexpr BlockId DIRT = 2;
    static constexpr BlockId STONE = 3;
    static constexpr BlockId SAND = 4;
    static constexpr BlockId LOG = 5;
    static constexpr BlockId LEAVES = 6;
    static constexpr BlockId WATER = 7;
    static constexpr BlockId PLANKS = 8;
    static constexpr BlockId COBBLE = 9;
    static constexpr BlockId BEDROCK = 10;
    static constexpr BlockId IRON_ORE = 11;
    static constexpr BlockId COPPER_ORE = 12;
    static constexpr BlockId GOLD_ORE = 13;
    static constexpr BlockId TABLE = 14;
    static constexpr BlockId FURNACE = 15;
    static constexpr BlockId SNOW = 16;
    static constexpr BlockId STONE_BRICK = 17;
    static constexpr BlockId METAL_BLOCK = 18;
    static constexpr BlockId GLASS = 19;
    static constexpr BlockId BRICK = 20;
    static constexpr BlockId FARMLAND = 21;
    static constexpr BlockId CUTTER = 22;
    static constexpr BlockId RESIN = 23;
    static constexpr BlockId SLAG = 24;
    static constexpr BlockId DIAMOND_ORE = 25;
    static constexpr BlockId BIRCH_LOG = 26;
    static constexpr BlockId BIRCH_LEAVES = 27;
    static constexpr BlockId ASPEN_LOG = 28;
    static constexpr BlockId ASPEN_LEAVES = 29;
    static constexpr BlockId SPRUCE_LOG = 30;
    static constexpr BlockId SPRUCE_LEAVES = 31;
    static constexpr BlockId LOG_I = 32;
    static constexpr BlockId LOG_J = 33;
    static constexpr BlockId BIRCH_LOG_I = 34;
    static constexpr BlockId BIRCH_LOG_J = 35;
    static constexpr BlockId ASPEN_LOG_I = 36;
    static constexpr BlockId ASPEN_LOG_J = 37;
    static constexpr BlockId SPRUCE_LOG_I = 38;
    static constexpr BlockId SPRUCE_LOG_J = 39;
    static constexpr BlockId BIRCH_PLANKS = 40;
    static constexpr BlockId ASPEN_PLANKS = 41;
    static constexpr BlockId SPRUCE_PLANKS = 42;
    static constexpr int COUNT = 43;

    // Atlas layout.
    static constexpr int TILE_PX = 16;
    static constexpr int GRID = 8;
    static constexpr int ATLAS_PX = 128;

    // Hardness of ids without a row of their own.
    static constexpr double DEFAULT_HARDNESS = 0.6;
    // Tile of ids outside the table.
    static constexpr int FALLBACK_TILE = 3;

    // The block table, indexed by id.
    static constexpr std::array<BlockRow, COUNT> ROWS = {{
        {"AIR", "Воздух", {0, 0, 0}, 0.6, ""},
        {"GRASS", "Трава", {0, 2, 1}, 0.5, "dirt"},
        {"DIRT", "Земля", {2, 2, 2}, 0.5, "dirt"},
        {"STONE", "Камень", {3, 3, 3}, 2.2, "stone"},
        {"SAND", "Песок", {4, 4, 4}, 0.5, "dirt"},
        {"LOG", "Бревно", {6, 6, 5}, 2.4, "wood"},
        {"LEAVES", "Листва", {7, 7, 7}, 0.2, ""},
        {"WATER", "Вода", {9, 9, 9}, 0.6, ""},
        {"PLANKS", "Доски", {8, 8, 8}, 1.8, "wood"},
        {"COBBLE", "Булыжник", {3, 3, 3}, 2.2, "stone"},
        {"BEDROCK", "Коренная порода", {11, 11, 11}, -1.0, ""},
        {"IRON_ORE", "Железная руда", {12, 12, 12}, 3.0, "stone"},
        {"COPPER_ORE", "Медная руда", {13, 13, 13}, 3.0, "stone"},
        {"GOLD_ORE", "Золотая руда", {14, 14, 14}, 3.0, "stone"},
        {"TABLE", "Верстак", {15, 22, 16}, 1.8, "wood"},
        {"FURNACE", "Печь", {18, 18, 17}, 2.2, "stone"},
        {"SNOW", "Снег", {19, 19, 19}, 0.5, "dirt"},
        {"STONE_BRICK", "Каменная кладка", {20, 20, 20}, 3.4, "stone"},
        {"METAL_BLOCK", "Металлический блок", {21, 21, 21}, 5.2, "stone"},
        {"GLASS", "Стекло", {24, 24, 24}, 0.9, "stone"},
        {"BRICK", "Кирпич", {25, 25, 25}, 3.0, "stone"},
        {"FARMLAND", "Вскопанная земля", {26, 2, 2}, 0.5, "dirt"},
        {"CUTTER", "Резательный станок", {29, 29, 28}, 2.2, "stone"},
        {"RESIN", "Чёрная смола", {30, 30, 30}, 1.2, "dirt"},
        {"SLAG", "Шлак", {31, 31, 31}, 1.8, "stone"},
        {"DIAMOND_ORE", "Алмазная руда", {32, 32, 32}, 5.0, "stone"},
        {"BIRCH_LOG", "Берёзовое бревно", {34, 34, 33}, 2.4, "wood"},
        {"BIRCH_LEAVES", "Берёзовая листва", {35, 35, 35}, 0.2, ""},
        {"ASPEN_LOG", "Осиновое бревно", {37, 37, 36}, 2.4, "wood"},
        {"ASPEN_LEAVES", "Осиновая листва", {38, 38, 38}, 0.2, ""},
        {"SPRUCE_LOG", "Еловое бревно", {40, 40, 39}, 2.4, "wood"},
        {"SPRUCE_LEAVES", "Еловые лапы", {41, 41, 41}, 0.2, ""},
        {"LOG_I", "Бревно", {6, 6, 5}, 2.4, "wood"},
        {"LOG_J", "Бревно", {6, 6, 5}, 2.4, "wood"},
        {"BIRCH_LOG_I", "Берёзовое бревно", {34, 34, 33}, 2.4, "wood"},
        {"BIRCH_LOG_J", "Берёзовое бревно", {34, 34, 33}, 2.4, "wood"},
        {"ASPEN_LOG_I", "Осиновое бревно", {37, 37, 36}, 2.4, "wood"},
        {"ASPEN_LOG_J", "Осиновое бревно", {37, 37, 36}, 2.4, "wood"},
        {"SPRUCE_LOG_I", "Еловое бревно", {40, 40, 39}, 2.4, "wood"},
        {"SPRUCE_LOG_J", "Еловое бревно", {40, 40, 39}, 2.4, "wood"},
        {"BIRCH_PLANKS", "Берёзовые доски", {42, 42, 42}, 1.8, "wood"},
        {"ASPEN_PLANKS", "Осиновые доски", {43, 43, 43}, 1.8, "wood"},
        {"SPRUCE_PLANKS", "Еловые доски", {44, 44, 44}, 1.8, "wood"},
    }};

    // Every lying log with its upright species log and axis.
    static constexpr std::array<LyingLog, 8> HLOGS = {{
        {LOG_I, LOG, 1},
        {LOG_J, LOG, 2},
        {BIRCH_LOG_I, BIRCH_LOG, 1},
        {BIRCH_LOG_J, BIRCH_LOG, 2},
        {ASPEN_LOG_I, ASPEN_LOG, 1},
        {ASPEN_LOG_J, ASPEN_LOG, 2},
        {SPRUCE_LOG_I, SPRUCE_LOG, 1},
        {SPRUCE_LOG_J, SPRUCE_LOG, 2},
    }};

    // Species lists in this order; recipes that take any species walk them.
    static constexpr std::array<BlockId, 4> ALL_PLANKS = {PLANKS, BIRCH_PLANKS, ASPEN_PLANKS, SPRUCE_PLANKS};
    static constexpr std::array<BlockId, 4> ALL_LOGS = {LOG, BIRCH_LOG, ASPEN_LOG, SPRUCE_LOG};

    static constexpr bool is_valid(BlockId b) { return b >= 0 && b < COUNT; }

    // The display name; empty for an id outside the table.
    static std::string_view name(BlockId b);
    // [top, bottom, side]; the fallback tile on every face outside the table.
    static std::array<int, 3> tiles(BlockId b);

    static bool is_solid(BlockId b);
    static bool is_opaque(BlockId b);
    static bool is_placeable(BlockId b);
    static bool is_log(BlockId b);
    static bool is_trunk(BlockId b);
    static bool is_leaves(BlockId b);
    static bool is_planks(BlockId b);
    static bool is_wood(BlockId b);

    static int log_axis(BlockId b);
    static BlockId log_base(BlockId b);
    static BlockId log_along(BlockId b, int axis);
    static BlockId planks_of(BlockId log);
    static BlockId leaves_of(BlockId log);

    static double hardness(BlockId b);
    static std::string_view block_kind(BlockId b);

    // Face numbering of the mesher: 0 +i, 1 -i, 2 up, 3 down, 4 +j, 5 -j.
    static int tile_for(BlockId b, int face);
    static glm::ivec2 tile_coords(int tile);
    // (tile, turned): turned 1 lays the tile a quarter turn, so the bark's
    // grain runs along a lying log's axis.
    static glm::ivec2 log_face(BlockId b, int face);

    // A freshly painted block atlas (ATLAS_PX square); see block_atlas.h.
    static RgbaImage build_atlas();

private:
    static const LyingLog* _lying(BlockId b);
};

static_assert(Vox::ROWS.size() == size_t(Vox::COUNT), "one row per block id, in id order");
