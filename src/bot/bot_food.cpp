#include "bot/bot_food.h"

#include "items/items.h"
#include "player/vitals.h"

double BotFood::score(double v, double f) { return f + v <= FULL_CAP ? v : FULL_CAP - (f + v - FULL_CAP); }

bool BotFood::meal(ItemId item) {
    if (!Items::is_food(item) || item == Items::RAW_CHICKEN || item == Items::RAW_BEEF) return false;
    // What a bite gives on average: its worth, less all it takes back (the
    // worth and one point more) the times it is thrown up.
    const double v = Items::food_value(item), c = FoodRules::raw_chance(item);
    return c <= 0.0 || (c <= LOW_RISK && v - c * (v + 1.0) >= BAIT_BELOW);
}

double BotFood::heals_from() { return Vitals::HEAL_FROM; }

double BotFood::nausea_room(double toxin, double toxin_in) { return Vitals::TOXIN_NAUSEA - toxin - toxin_in; }

ItemId BotFood::best(const std::vector<std::pair<ItemId, int>>& bag, double f, int seed_keep, double toxin_room,
                     bool poisoned) {
    ItemId best = -1;
    double best_score = -1.0e18;
    bool best_safe = false;
    const bool starving = f <= RAW_BELOW;
    for (const auto& [item, n] : bag) {
        if (n <= 0 || !Items::is_food(item)) continue;
        const bool raw = item == Items::RAW_CHICKEN || item == Items::RAW_BEEF;
        if (!starving && !meal(item)) continue;
        const double v = Items::food_value(item), c = FoodRules::raw_chance(item);
        if (c > 0.0 && !starving && (poisoned || f >= heals_from())) continue;
        if (item == Items::POTATO && n <= seed_keep && f >= SEED_BELOW) continue;
        if (FoodRules::toxin_of(item) > 0 && FoodRules::toxin_of(item) >= toxin_room) continue;
        double s = score(v, f);
        if (!raw && (c > 0.0 || FoodRules::toxin_of(item) > 0)) s -= RISK_COST;
        // A bite thrown up takes its worth and a point more (raw chicken at
        // 6 leaves nothing) and poisons for half a minute, at any fullness:
        // any food that stays down comes first, however little it fills.
        const bool safe = c <= 0.0;
        if (safe != best_safe && best >= 0) {
            if (!safe) continue;
        } else if (s <= best_score) {
            continue;
        }
        best_score = s;
        best = item;
        best_safe = safe;
    }
    return best;
}
