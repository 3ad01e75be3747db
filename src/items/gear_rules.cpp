/*
 * Looks up gear in constant tables and works out the fish trap's catch. The fish table serves the
 * weighted draw, the count of fish in a trap and the raw-fish test, so a new row changes all
 * three. A catch checks the trap's contents first, then swaps one worm for a drawn fish.
 */
#include "items/gear_rules.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

using I = ItemIds;

constexpr FishWeight FISH_WEIGHTS[] = {
    {I::FISH_CARP, 40},
    {I::FISH_PERCH, 30},
    {I::FISH_BREAM, 22},
    {I::FISH_PIKE, 8},
};

constexpr WeaponRow WEAPONS[] = {
    {I::BLASTER, 12, 0.32, 12, 60, false, {0.35f, 0.85f, 1.0f}, 1.0},
    {I::RIFLE, 18, 0.6, 20, 90, true, {1.0f, 0.45f, 0.2f}, 1.6},
};

struct SaberRow {
    ItemId saber;
    glm::vec3 color;
};
constexpr SaberRow SABERS[] = {
    {I::SABER_BLUE, {0.35f, 0.75f, 1.0f}},
    {I::SABER_GREEN, {0.35f, 1.0f, 0.45f}},
    {I::SABER_RED, {1.0f, 0.22f, 0.18f}},
};
// Repeats the ids of SABERS as a plain list for the span; a saber needs an entry in both to be
// recognised and have its colour.
constexpr ItemId SABER_IDS[] = {I::SABER_BLUE, I::SABER_GREEN, I::SABER_RED};
constexpr ItemId ARMOR_ITEMS[] = {I::CHITIN_ARMOR, I::FUR_COAT};
// The hazmat suit can be worn but does not count as armour.
constexpr ItemId WEAR_ITEMS[] = {I::CHITIN_ARMOR, I::FUR_COAT, I::HAZMAT};

bool listed(std::span<const ItemId> list, ItemId item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

std::span<const FishWeight> GearRules::fish_weights() { return FISH_WEIGHTS; }
std::span<const WeaponRow> GearRules::weapons() { return WEAPONS; }
std::span<const ItemId> GearRules::sabers() { return SABER_IDS; }
std::span<const ItemId> GearRules::armor_items() { return ARMOR_ITEMS; }
std::span<const ItemId> GearRules::wear_items() { return WEAR_ITEMS; }

// Subtracts the weights in table order until nothing is left. A roll of 0.55 gives 55, less 40
// leaves 15, less 30 falls below 0: perch. Carp reaches up to 0.40, perch 0.70, bream 0.92 and
// pike 1.
ItemId GearRules::pick_fish(double roll) {
    double x = roll * 100.0;
    for (const FishWeight& f : FISH_WEIGHTS) {
        x -= f.weight;
        if (x <= 0.0) return f.fish;
    }
    return I::FISH_CARP;  // a roll above 1
}

int GearRules::trap_fish(const Inventory& contents) {
    // Summed in 64 bits so that huge stacks do not overflow before the cap at INT_MAX.
    int64_t n = 0;
    for (const FishWeight& f : FISH_WEIGHTS) n += Contents::count(contents, f.fish);
    return n > INT_MAX ? INT_MAX : int(n);
}

bool GearRules::trap_catch(Inventory& contents, double roll) {
    // Both tests come before the take, so a refused catch costs no worm.
    if (Contents::count(contents, I::WORM) <= 0 || trap_fish(contents) >= TRAP_FISH_MAX) return false;
    Contents::take(contents, I::WORM, 1);
    Contents::add(contents, pick_fish(roll), 1);
    return true;
}

bool GearRules::is_raw_fish(ItemId item) {
    return std::any_of(std::begin(FISH_WEIGHTS), std::end(FISH_WEIGHTS),
                       [&](const FishWeight& f) { return f.fish == item; });
}

bool GearRules::is_weapon(ItemId item) { return weapon(item) != nullptr; }

const WeaponRow* GearRules::weapon(ItemId item) {
    for (const WeaponRow& w : WEAPONS)
        if (w.gun == item) return &w;
    return nullptr;
}

bool GearRules::is_saber(ItemId item) { return listed(SABER_IDS, item); }

glm::vec3 GearRules::saber_color(ItemId item) {
    for (const SaberRow& s : SABERS)
        if (s.saber == item) return s.color;
    return glm::vec3(0.0f);
}

bool GearRules::is_armor(ItemId item) { return listed(ARMOR_ITEMS, item); }
bool GearRules::is_wear_item(ItemId item) { return listed(WEAR_ITEMS, item); }
