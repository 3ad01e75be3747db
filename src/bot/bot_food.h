#pragma once
// Which food the bot eats: the one that fills it best without waste, where a
// food that overfills a little still outranks every food that fills less.
// Raw meat and bait wait for real hunger, risky food loses a little, and seed
// potatoes are kept back unless the bot is nearly starving. A raw food comes
// back up as often at any fullness, so food that stays down is eaten first
// at every fullness; one that comes up often, or fills next to nothing once
// its throw-ups are counted (worms, raw wild mushrooms), waits for real
// hunger, and any other that comes up seldom is eaten only below the fullness
// the hero heals from.
#include <string_view>
#include <utility>
#include <vector>

#include "world/item_ids.h"

class BotFood {
public:
    static constexpr double FULL_CAP = 21.0;
    static constexpr double RAW_BELOW = 6.0;      // raw meat only at this fullness or less
    static constexpr double SEED_BELOW = 8.0;     // seed potatoes eaten only below this
    static constexpr double RISK_COST = 2.5;
    // A food that on average fills less than this, once the times it is thrown
    // up are counted, is bait rather than a meal: it waits for real hunger
    // like raw meat. Each time a bite comes back up it also poisons for half
    // a minute, taking up to nine health and the healing with it, whatever
    // the bite was worth: a raw wild mushroom (a third of a point on average)
    // is not worth that risk above real hunger; a raw potato (three quarters)
    // still is.
    static constexpr double BAIT_BELOW = 0.5;
    // Thrown up more often than this (raw fish, worms, raw chicken), a food
    // waits for real hunger; wild mushrooms and raw potatoes come up less.
    static constexpr double LOW_RISK = 0.2;
    // From this fullness the hero heals: a bite thrown up there would only
    // stop the healing, so food that may come back up is not eaten.
    static double heals_from();
    // The toxin a bite may still bring before the hero turns queasy, from
    // the toxin the body holds and the toxin still being taken in. Nausea
    // drains the stomach and stops the healing for as long as it lasts, so a
    // mushroom that brings it on (false puffball, fly agaric) costs more
    // fullness than its half point gives, however hungry the bot is.
    static double nausea_room(double toxin, double toxin_in);

    // The potatoes held back for planting: none without beds of its own, six
    // for the farmer, three for the others.
    static int seed_keep(std::string_view role, bool has_beds) { return !has_beds ? 0 : role == "farmer" ? 6 : 3; }
    // A food eaten at an ordinary meal: raw meat and the food that waits for
    // real hunger (thrown up often, or bait) are not, so they are no stock
    // either. Bots carried eleven to thirty raw wild mushrooms as their
    // stock, never ate one above fullness 6, and walked 150 to 200 m for
    // apples once hungry, again and again.
    static bool meal(ItemId item);
    // The score of a food worth v at fullness f.
    static double score(double v, double f);
    // The food to eat from the bag's (item, count) list in its order, -1 for none.
    // `toxin_room`: the toxin the body may still take (`nausea_room`); a
    // food carrying that much or more is never eaten, since bite after bite
    // of bitter mushrooms sickens the hero and at last poisons it to death.
    // `poisoned`: the hero is still poisoned from a bite thrown up; a second
    // one would take more fullness and start the poison again, so until it
    // wears off food that may come back up waits for real hunger.
    static ItemId best(const std::vector<std::pair<ItemId, int>>& bag, double f, int seed_keep,
                       double toxin_room = 1.0e18, bool poisoned = false);
};
