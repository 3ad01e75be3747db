#include "frontend/skins.h"

#include <array>

#include "items/items.h"
#include "planet/vox.h"

namespace {

struct Profession {
    std::string_view male_title;
    std::string_view female_title;
    std::array<ItemStack, 5> kit;
    int kit_rows;
};

constexpr Profession PROFESSION_ROWS[] = {
    {"Инженер", "Инженер",
     {{{Vox::TABLE, 1}, {Items::PICK_STONE, 1}, {Items::COPPER_WIRE, 4}, {Items::IRON_INGOT, 2}}}, 4},
    {"Учёный", "Учёная", {{{Vox::TABLE, 1}, {Items::SCANNER, 1}, {Items::SILICON, 2}, {Items::RATION, 2}}}, 4},
    {"Пилот", "Пилот", {{{Vox::TABLE, 1}, {Items::FLASHLIGHT, 1}, {Items::ENERGY_CELL, 2}, {Items::RATION, 3}}}, 4},
    {"Фермер-ботаник", "Фермер-ботаник",
     {{{Vox::TABLE, 1}, {Items::HOE, 1}, {Items::POTATO, 6}, {Items::SAPLING, 2}}}, 4},
    {"Следопыт", "Следопыт",
     {{{Vox::TABLE, 1}, {Items::AXE_WOOD, 1}, {Items::LAMP, 1}, {Items::ROPE, 1}, {Items::APPLE, 3}}}, 5},
    {"Медик", "Медик", {{{Vox::TABLE, 1}, {Items::STIM, 2}, {Items::ACTIVE_CHARCOAL, 2}, {Items::POTATO, 3}}}, 4},
};
static_assert(std::size(PROFESSION_ROWS) == size_t(Skins::PROFESSIONS), "one row per profession");

}  // namespace

std::string_view Skins::title(int code) {
    const Profession& p = PROFESSION_ROWS[prof(code)];
    return female(code) ? p.female_title : p.male_title;
}

std::span<const ItemStack> Skins::kit(int code) {
    const Profession& p = PROFESSION_ROWS[prof(code)];
    return {p.kit.data(), size_t(p.kit_rows)};
}
