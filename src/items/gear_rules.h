#pragma once
// What the hero catches, shoots and wears: the weighted fish choice and the
// fish trap's catch, the two energy guns, the laser sabers, and the strengths
// of armour, suits, shields and healing items.
#include <span>

#include <glm/vec3.hpp>

#include "items/contents.h"
#include "world/item_ids.h"

struct WeaponRow {
    ItemId gun;
    double damage;          // per hit
    double interval;        // least seconds between two shots
    int shots_per_cell;     // shots one energy cell gives
    double range;           // metres
    bool automatic;         // keeps firing while the trigger is held
    glm::vec3 bolt_color;
    double reload_seconds;
};

struct FishWeight {
    ItemId fish;
    int weight;
};

class GearRules {
public:
    static constexpr int TRAP_FISH_MAX = 4;
    static constexpr double TRAP_MIN_SEC = 180.0;
    static constexpr double TRAP_MAX_SEC = 300.0;

    static constexpr double SABER_DAMAGE = 6.0;
    static constexpr double SABER_INTERVAL = 0.38;

    static constexpr double ARMOR_SHIELD = 0.4;    // share of each hit worn chitin armour soaks
    static constexpr double ARMOR_LIFE = 120.0;    // damage a chitin armour soaks before it breaks
    static constexpr double FUR_SHIELD = 0.2;      // share a fur coat takes away; never wears out
    static constexpr double HAZMAT_SHIELD = 0.25;  // share of radiation that passes the suit
    static constexpr double HAZMAT_LIFE = 260.0;   // seconds of protection of a fresh suit
    static constexpr double PATCH_HAZMAT = 120.0;  // suit seconds a resin patch restores
    static constexpr double SHIELD_SPEAR = 0.3;    // factor on spear damage with a woven shield
    static constexpr double STIM_HEAL = 8.0;       // health points of 20
    static constexpr int STIM_CURE = 30;           // toxin a stimulator removes

    // Carp, perch, bream, pike with their catch weights (total 100).
    static std::span<const FishWeight> fish_weights();
    static std::span<const WeaponRow> weapons();
    static std::span<const ItemId> sabers();
    static std::span<const ItemId> armor_items();
    static std::span<const ItemId> wear_items();

    static ItemId pick_fish(double roll);
    static int trap_fish(const Inventory& contents);
    // One catch: takes a worm and adds a fish; false, changing nothing, when
    // there is no worm or the trap already holds its most fish.
    static bool trap_catch(Inventory& contents, double roll);

    static bool is_raw_fish(ItemId item);
    static bool is_weapon(ItemId item);
    // The gun's row, nullptr for anything else.
    static const WeaponRow* weapon(ItemId item);
    static bool is_saber(ItemId item);
    // The blade colour of a saber, (0, 0, 0) for anything else.
    static glm::vec3 saber_color(ItemId item);
    static bool is_armor(ItemId item);
    static bool is_wear_item(ItemId item);
};
