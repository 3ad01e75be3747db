#include "bot/bot_food.h"

#include "items/items.h"

double BotFood::score(double v, double f) { return f + v <= FULL_CAP ? v : FULL_CAP - (f + v - FULL_CAP); }

ItemId BotFood::best(const std::vector<std::pair<ItemId, int>>& bag, double f, int seed_keep) {
    ItemId best = -1;
    double best_score = -1.0e18;
    for (const auto& [item, n] : bag) {
        if (n <= 0 || !Items::is_food(item)) continue;
        const bool raw = item == Items::RAW_CHICKEN || item == Items::RAW_BEEF;
        if (raw && f > RAW_BELOW) continue;
        if (item == Items::POTATO && n <= seed_keep && f >= SEED_BELOW) continue;
        double s = score(Items::food_value(item), f);
        if (!raw && (FoodRules::raw_chance(item) > 0.0 || FoodRules::toxin_of(item) > 0)) s -= RISK_COST;
        if (s > best_score) {
            best_score = s;
            best = item;
        }
    }
    return best;
}
