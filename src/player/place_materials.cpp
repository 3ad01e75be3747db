/*
 * Looks up material names in two fixed tables, one by block id and one by item id, and gives a
 * dust colour for a prop's material. An id without a row falls back to stone, so a new block or
 * item needs a row only when it should differ from that.
 */
#include "player/place_materials.h"

#include <array>

#include "world/item_ids.h"
#include "planet/vox.h"

namespace {

struct MaterialRow {
    int id;
    std::string_view material;
};

// The declared size must equal the number of rows: a larger one would add rows with id 0 and an
// empty material, which find could then return.
constexpr std::array<MaterialRow, 23> BLOCK_MATERIALS = {{
    {Vox::LOG, "wood"},          {Vox::PLANKS, "wood"},        {Vox::TABLE, "wood"},
    {Vox::BIRCH_LOG, "wood"},    {Vox::ASPEN_LOG, "wood"},     {Vox::SPRUCE_LOG, "wood"},
    {Vox::BIRCH_PLANKS, "wood"}, {Vox::ASPEN_PLANKS, "wood"},  {Vox::SPRUCE_PLANKS, "wood"},
    {Vox::GLASS, "glass"},       {Vox::METAL_BLOCK, "metal"},  {Vox::CUTTER, "metal"},
    {Vox::DIRT, "dirt"},         {Vox::GRASS, "dirt"},         {Vox::SAND, "dirt"},
    {Vox::SNOW, "dirt"},         {Vox::FARMLAND, "dirt"},      {Vox::RESIN, "dirt"},
    {Vox::WATER, "dirt"},        {Vox::LEAVES, "cloth"},       {Vox::BIRCH_LEAVES, "cloth"},
    {Vox::ASPEN_LEAVES, "cloth"}, {Vox::SPRUCE_LEAVES, "cloth"},
}};

// The table and the cutter stand here under their block ids, since a placed prop's item can be a
// block id.
constexpr std::array<MaterialRow, 25> PROP_MATERIALS = {{
    {ItemIds::DOOR, "wood"},          {ItemIds::CHEST, "wood"},         {ItemIds::LADDER, "wood"},
    {ItemIds::FENCE, "wood"},         {ItemIds::GATE, "wood"},          {ItemIds::STAIRS, "wood"},
    {Vox::TABLE, "wood"},             {ItemIds::DINING_TABLE, "wood"},  {ItemIds::SAFE, "metal"},
    {ItemIds::STOVE, "metal"},        {ItemIds::POT, "metal"},          {ItemIds::PAN, "metal"},
    {ItemIds::LAUNCH_PAD, "metal"},   {ItemIds::BATTERY, "metal"},      {Vox::CUTTER, "metal"},
    {ItemIds::RECYCLER, "metal"},     {ItemIds::BED, "cloth"},          {ItemIds::COPPER_WIRE, "electric"},
    {ItemIds::CONTROLLER, "electric"}, {ItemIds::JUNCTION, "electric"}, {ItemIds::SOCKET, "electric"},
    {ItemIds::ELECTRIC_LAMP, "electric"}, {ItemIds::POWER_SWITCH, "electric"},
    {ItemIds::SOLAR_PANEL, "electric"}, {ItemIds::WIND_TURBINE, "electric"},
}};

// Returns a view of a string literal, so the result stays valid for the whole run.
std::string_view find(const auto& rows, int id) {
    for (const MaterialRow& row : rows)
        if (row.id == id) return row.material;
    return "stone";
}

}  // namespace

// Without log_base a lying log would miss its row and come out as stone.
std::string_view PlaceMaterials::block_material(int block) { return find(BLOCK_MATERIALS, Vox::log_base(block)); }

std::string_view PlaceMaterials::prop_material(int item) { return find(PROP_MATERIALS, item); }

glm::dvec3 PlaceMaterials::prop_dust_colour(std::string_view material) {
    if (material == "wood") return {0.66, 0.5, 0.3};
    if (material == "metal") return {0.6, 0.62, 0.66};
    if (material == "cloth") return {0.85, 0.82, 0.78};
    // Electric props, stone and any other name share this colour.
    return {0.62, 0.56, 0.48};
}
