/*
 * Turns a kind number into its row of constants. The number minus ALIEN_KIND_FIRST is the index
 * into ALIEN_SPECS, so the enum values, the two bounds and the order of the rows have to agree. An
 * Alien keeps a pointer to its row, and the looks read the same row for the model, the scale and
 * the fallback box. The predicates at the end sort kinds by trait, so that callers need no kind
 * lists of their own.
 */
#pragma once
// The twelve alien kinds as data: one row per kind (2..13, the mob kind
// number) with its shown name, model, body size, speeds, blow, sight, knock,
// voice pitch and loot, and the tuning constants their ways read. Every
// alien, the sand worm and the Kvarra included, reads its numbers here.
#include <array>
#include <cstddef>
#include <string_view>

#include "world/item_ids.h"
#include "planet/vox.h"

// The values are written out because they travel as plain ints: mob_kind returns them and
// spawn_net_alien takes them back. Renumbering also shifts the row lookup. A new kind at the end
// needs a higher ALIEN_KIND_LAST, a row in ALIEN_SPECS and a colour in box_colour.
enum class AlienKind : int {
    CRAWLER = 2,
    LURKER = 3,
    BROOD = 4,
    RESIN_WALKER = 5,
    GUARDIAN = 6,
    PRISONER = 7,
    HUNTER = 8,
    PALE = 9,
    MATRIARCH = 10,
    KVARRA = 11,
    KVARRA_CHIEF = 12,
    SAND_WORM = 13,
};
inline constexpr int ALIEN_KIND_FIRST = 2;
inline constexpr int ALIEN_KIND_LAST = 13;

struct AlienLoot {
    ItemId item = 0;
    int min = 0;
    int max = 0;
};

struct AlienSpec {
    // alien_spec goes by position and does not compare this field, so it cannot make up for a row
    // in the wrong place.
    AlienKind kind;
    std::string_view name;   // shown: kill tallies and death causes
    std::string_view model;  // asset path under the resource folder
    // Applied to the loaded model only. Radius and height are already final sizes: the matriarch
    // wears the pale's model at 1.5 but states her own height of 3.2.
    double scale;
    int hp;
    double speed, run;
    double damage;  // the blow is min(damage × DAMAGE_MULT, DAMAGE_CAP)
    double reach, delay, sight;
    // Alien::hit_height does not go below 2 × radius + 0.05. The brood's 2.3 with radius 1.5
    // becomes 3.05, while the lurker's 1.6 with radius 0.55 stands, since 1.15 is less.
    double radius, height;
    double knock, voice;
    // A kind that lists fewer than three has the rest value-initialised, which gives them item 0.
    std::array<AlienLoot, 3> loot;  // rows with item 0 are unused
};

namespace AlienTuning {
inline constexpr double DAMAGE_MULT = 3.0;
// A row's damage of 6 already reaches this cap, so raising it further leaves alien_blow unchanged.
inline constexpr double DAMAGE_CAP = 18.0;
inline constexpr double RESIN_SLOW = 2.5;
inline constexpr double SPEAR_MIN = 6.0;
inline constexpr double SPEAR_MAX = 22.0;
inline constexpr double SPEAR_EVERY = 3.5;
inline constexpr double SPEAR_DAMAGE = 9.0;
inline constexpr double SPEAR_SPEED = 22.0;
inline constexpr double KVARRA_KEEP = 11.0;
inline constexpr double VILLAGE_LEASH = 100.0;
inline constexpr double VILLAGE_PATROL = 32.0;
inline constexpr double HORN_EVERY = 15.0;
inline constexpr double CHIEF_LEASH = 18.0;
inline constexpr int CHIEF_MAX_KIDS = 4;
inline constexpr double BLOCK_EVERY = 9.0;
inline constexpr double BLOCK_TIME = 3.0;
inline constexpr double BLOCK_PASS = 0.25;
inline constexpr double PALE_LOUD = 5.5;
inline constexpr double PALE_QUIET = 9.0;
inline constexpr double PALE_SMELL = 6.0;
inline constexpr double PALE_ALERT = 4.0;
inline constexpr double SCREAM_EVERY = 12.0;
inline constexpr double SCREAM_RANGE = 40.0;
inline constexpr double MATRIARCH_LEASH = 18.0;
inline constexpr int MATRIARCH_MAX_KIDS = 4;
inline constexpr double HUNTER_SURFACE = 3.5;
inline constexpr double HUNTER_UP_TIME = 5.0;
inline constexpr double HUNTER_LEASH = 24.0;
inline constexpr double WORM_SURFACE = 4.5;
inline constexpr double WORM_UP_TIME = 3.2;
inline constexpr double WORM_ROAM = 140.0;
inline constexpr double FRENZY_TIME = 5.0;
inline constexpr double GUARD_WAKE = 14.0;
inline constexpr double GUARD_LEASH = 18.0;
inline constexpr double LURK_RANGE = 14.0;
inline constexpr double BROOD_LEASH = 16.0;
inline constexpr double BROOD_SPAWN_EVERY = 11.0;
inline constexpr int BROOD_MAX_KIDS = 5;
inline constexpr double STEP_UP_IMPULSE = 8.2;
inline constexpr double HURT_TIME = 0.22;
inline constexpr double REVEAL_TIME = 6.0;
inline constexpr double UNDER_MIN = 2.5;
}  // namespace AlienTuning

// Kinds 2..13 in kind order.
inline constexpr AlienSpec ALIEN_SPECS[] = {
    {AlienKind::CRAWLER, "Цепень", "models/Crawler/crawler.glb", 1.0, 6, 5.2, 5.2, 2.0, 1.3, 1.2, 42, 0.34, 0.7, 6.0,
     1.7, {{{ItemIds::CHITIN, 1, 2}}}},
    {AlienKind::LURKER, "Скрытень", "models/Lurker/lurker.glb", 1.0, 30, 2.6, 8.5, 4.0, 2.4, 1.8, 48, 0.55, 1.6, 2.0,
     0.55, {{{ItemIds::LURKER_GLAND, 1, 1}, {ItemIds::CHITIN, 1, 3}}}},
    {AlienKind::BROOD, "Матка выводка", "models/Brood/brood.glb", 1.0, 150, 1.5, 1.5, 6.0, 3.9, 2.4, 32, 1.5, 2.3, 0.4,
     0.35, {{{ItemIds::BROOD_CORE, 1, 1}, {ItemIds::CHITIN, 6, 10}, {ItemIds::LURKER_GLAND, 1, 2}}}},
    {AlienKind::RESIN_WALKER, "Смоляной", "models/ResinWalker/resin_walker.glb", 1.0, 20, 2.8, 2.8, 3.0, 1.8, 1.5, 36,
     0.4, 2.0, 3.0, 0.45, {{{ItemId(Vox::RESIN), 2, 4}, {ItemIds::AMBER_HEART, 0, 1}}}},
    {AlienKind::GUARDIAN, "Страж Зодчих", "models/Guardian/guardian.glb", 1.0, 90, 2.0, 2.0, 5.0, 3.4, 2.6, 30, 0.9, 3.4,
     0.3, 0.3, {{{ItemIds::ARCHITECT_SHARD, 2, 3}, {ItemIds::AMBER_HEART, 1, 1}}}},
    {AlienKind::PRISONER, "Узник", "models/Prisoner/prisoner.glb", 1.0, 14, 3.2, 5.6, 3.0, 1.5, 1.3, 40, 0.33, 1.85, 4.5,
     0.8, {{{ItemIds::METAL_FRAGMENT, 1, 3}, {ItemIds::IRON_INGOT, 0, 1}}}},
    {AlienKind::HUNTER, "Тоннельный охотник", "models/Hunter/hunter.glb", 1.0, 120, 3.0, 7.5, 6.0, 3.0, 2.2, 40, 0.8, 1.5,
     0.5, 0.4, {{{ItemIds::HUNTER_FANG, 2, 2}, {ItemIds::IRON_INGOT, 2, 4}}}},
    {AlienKind::PALE, "Бледный", "models/Pale/pale.glb", 1.0, 18, 1.6, 6.2, 4.0, 1.8, 1.4, 36, 0.35, 2.1, 3.5, 0.6,
     {{{ItemIds::GLOW_TISSUE, 1, 2}}}},
    {AlienKind::MATRIARCH, "Матриарха", "models/Pale/pale.glb", 1.5, 160, 1.8, 1.8, 6.0, 3.3, 2.2, 36, 0.6, 3.2, 0.4,
     0.35, {{{ItemIds::LIVING_SEED, 1, 1}, {ItemIds::GLOW_TISSUE, 3, 5}}}},
    {AlienKind::KVARRA, "Воин Кварры", "models/Kvarra/kvarra.glb", 1.0, 22, 2.8, 5.0, 3.0, 1.9, 1.3, 40, 0.35, 2.0, 3.5,
     0.9, {{{ItemIds::DUNE_SILK, 1, 2}, {ItemIds::METAL_FRAGMENT, 0, 1}}}},
    {AlienKind::KVARRA_CHIEF, "Вождь Кварры", "models/Kvarra/chief.glb", 1.3, 140, 2.4, 2.4, 6.0, 3.0, 1.8, 36, 0.55,
     2.6, 0.5, 0.5, {{{ItemIds::CHIEF_HORN, 1, 1}, {ItemIds::DUNE_SILK, 3, 4}}}},
    {AlienKind::SAND_WORM, "Песчаный червь", "models/SandWorm/sand_worm.glb", 1.0, 120, 3.0, 8.5, 12.0, 3.4, 1.6, 50,
     0.9, 3.2, 0.2, 0.3, {{{ItemIds::WORM_TOOTH, 1, 3}}}},
};
// Counts rows only: 13 - 2 + 1 = 12. Two swapped rows still compile, so their order has to be kept
// by hand.
static_assert(std::size(ALIEN_SPECS) == size_t(ALIEN_KIND_LAST - ALIEN_KIND_FIRST + 1), "one row per alien kind");

constexpr bool is_alien_kind(int kind) { return kind >= ALIEN_KIND_FIRST && kind <= ALIEN_KIND_LAST; }
// The crawler's row for a kind not in the table.
constexpr const AlienSpec& alien_spec(int kind) {
    // Kind 13 reads index 11; kinds 1 and 14 fail the range test and read index 0, so the index
    // stays inside the array for any int.
    return ALIEN_SPECS[is_alien_kind(kind) ? size_t(kind - ALIEN_KIND_FIRST) : 0];
}
constexpr const AlienSpec& alien_spec(AlienKind kind) { return alien_spec(int(kind)); }
// What one blow of the kind deals.
constexpr double alien_blow(const AlienSpec& s) {
    // The crawler's 2 gives 6 and the guardian's 5 gives 15. The worm's 12 would give 36 and is
    // cut to 18, the same blow as the brood's 6.
    return s.damage * AlienTuning::DAMAGE_MULT < AlienTuning::DAMAGE_CAP ? s.damage * AlienTuning::DAMAGE_MULT
                                                                          : AlienTuning::DAMAGE_CAP;
}
// For these kinds Alien::burrowed reads the cloak flag as being under the ground; for the others,
// the lurker included, the flag does not mean that.
constexpr bool is_burrower(AlienKind k) { return k == AlienKind::HUNTER || k == AlienKind::SAND_WORM; }
constexpr bool is_boss_kind(AlienKind k) {
    return k == AlienKind::BROOD || k == AlienKind::GUARDIAN || k == AlienKind::HUNTER || k == AlienKind::MATRIARCH ||
           k == AlienKind::KVARRA_CHIEF;
}
