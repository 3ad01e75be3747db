/*
 * Keeps each profession's texts, pack colour and kit in one constant table and answers questions
 * about a skin code from it. row_of leads from a code to its row, and a code out of range reads as
 * 0. Bots go the other way: for_bot takes the professions open to the role, picks one by a hash of
 * the name and builds the code with make. The string views and spans returned point into constant
 * data and stay valid while the program runs.
 */
#include "frontend/skins.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/core/utf8.h"
#include "items/items.h"
#include "planet/vox.h"

namespace {

struct Profession {
    std::string_view id;
    std::string_view male_title;
    std::string_view female_title;
    std::string_view about;
    glm::dvec3 pack;
    std::array<ItemStack, 5> kit;
    // The array has five places, but kit hands out only this many, so the number must follow the
    // length of the list.
    int kit_rows;
};

// A row's position is its profession number, in skin codes and in BOT_PROFS: row 3 owns codes 6
// and 7. Reordering the rows would change what a stored code means.
constexpr Profession PROFESSION_ROWS[] = {
    {"eng", "Инженер", "Инженер", "Оранжевый комбинезон и каска. Шагает уверенно, руки в боки.", {0.62, 0.64, 0.66},
     {{{Vox::TABLE, 1}, {Items::PICK_STONE, 1}, {Items::COPPER_WIRE, 4}, {Items::IRON_INGOT, 2}}}, 4},
    {"sci", "Учёный", "Учёная", "Белый халат и очки. Ходит осторожно, всё время думает.", {0.88, 0.89, 0.87},
     {{{Vox::TABLE, 1}, {Items::SCANNER, 1}, {Items::SILICON, 2}, {Items::RATION, 2}}}, 4},
    {"pil", "Пилот", "Пилот", "Кожаная куртка и гарнитура. Ходит вразвалку, отдаёт честь.", {0.36, 0.30, 0.22},
     {{{Vox::TABLE, 1}, {Items::FLASHLIGHT, 1}, {Items::ENERGY_CELL, 2}, {Items::RATION, 3}}}, 4},
    {"farm", "Фермер-ботаник", "Фермер-ботаник",
     "Соломенная шляпа и комбинезон. Пружинистый шаг, машет двумя руками.", {0.42, 0.55, 0.30},
     {{{Vox::TABLE, 1}, {Items::HOE, 1}, {Items::POTATO, 6}, {Items::SAPLING, 2}}}, 4},
    {"scout", "Следопыт", "Следопыт", "Камуфляж и капюшон. Двигается тихо, всегда настороже.", {0.28, 0.33, 0.22},
     {{{Vox::TABLE, 1}, {Items::AXE_WOOD, 1}, {Items::LAMP, 1}, {Items::ROPE, 1}, {Items::APPLE, 3}}}, 5},
    {"med", "Медик", "Медик", "Белая куртка с красным крестом. Быстрый аккуратный шаг.", {0.90, 0.92, 0.92},
     {{{Vox::TABLE, 1}, {Items::STIM, 2}, {Items::ACTIVE_CHARCOAL, 2}, {Items::POTATO, 3}}}, 4},
};
static_assert(std::size(PROFESSION_ROWS) == size_t(Skins::PROFESSIONS), "one row per profession");

struct BotRole {
    std::string_view role;
    // Unused places hold 0, which is also a real profession, so readers must stop at count.
    std::array<int, 3> profs;
    int count;
};

constexpr BotRole BOT_PROFS[] = {
    {"builder", {0}, 1},      {"miner", {0, 4}, 2},        {"farmer", {3}, 1},       {"friend", {5, 1, 3}, 3},
    {"explorer", {2, 4, 1}, 3}, {"warrior", {4, 2}, 2},    {"raider", {4, 2}, 2},
};
constexpr std::array<int, Skins::PROFESSIONS> ALL_PROFS = {0, 1, 2, 3, 4, 5};

const Profession& row_of(int code) { return PROFESSION_ROWS[Skins::prof(code)]; }

// FNV-1a over the bytes: the same value for the same text on every run.
uint64_t text_hash(std::string_view s) {
    uint64_t h = 0xcbf29ce484222325ull;
    // The bytes must be unsigned: a signed char above 127, as in Cyrillic names, would be
    // sign-extended and give another hash.
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace

int Skins::make(int profession, bool is_female) {
    // Clamps to the nearest profession, unlike valid, which falls back to 0: make(9, true) gives 5
    // × 2 + 1 = 11.
    return std::clamp(profession, 0, PROFESSIONS - 1) * 2 + (is_female ? 1 : 0);
}

std::string_view Skins::id_of(int code) { return row_of(code).id; }

std::string_view Skins::title(int code) {
    const Profession& p = row_of(code);
    return female(code) ? p.female_title : p.male_title;
}

std::string_view Skins::about(int code) { return row_of(code).about; }

glm::dvec3 Skins::pack_colour(int code) { return row_of(code).pack; }

std::string Skins::texture_path(int code) {
    return "models/Colonist/skins/" + std::string(id_of(code)) + (female(code) ? "_f.png" : "_m.png");
}

std::string Skins::clip_variant(std::string_view base, int code) {
    return std::string(base) + "_" + std::string(id_of(code));
}

std::span<const ItemStack> Skins::kit(int code) {
    const Profession& p = row_of(code);
    return {p.kit.data(), size_t(p.kit_rows)};
}

std::string Skins::kit_text(int code) {
    std::string out;
    for (const ItemStack& row : kit(code)) {
        if (!out.empty()) out += ", ";
        out += engine::Utf8::lower(Items::name_of(row.item));
        if (row.count != 1) out += " ×" + std::to_string(row.count);
    }
    return out;
}

std::span<const int> Skins::bot_professions(std::string_view role) {
    for (const BotRole& r : BOT_PROFS)
        if (r.role == role) return {r.profs.data(), size_t(r.count)};
    return ALL_PROFS;
}

int Skins::for_bot(std::string_view bot_name, std::string_view role, bool is_female) {
    const std::span<const int> profs = bot_professions(role);
    // The suffix and the mask both shape the result, so changing either would give existing bots
    // other looks.
    const uint64_t h = text_hash(std::string(bot_name) + "#skin") & 0x7fffffffffffffffull;
    // For an explorer with remainder 1 this takes profession 4, so code 8, or 9 for a female bot.
    // The span is never empty, so the modulo is defined.
    return make(profs[size_t(h % profs.size())], is_female);
}
