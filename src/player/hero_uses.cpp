/*
 * Finds the prop in reach for the table and dish uses, and calls the hero's links for the others.
 * Each link is tested first, because calling an empty std::function throws.
 */
#include "player/hero_uses.h"

#include <string>

#include "engine/core/log.h"

#include "player/world_reach.h"
#include "props/placed_prop.h"

bool HeroUses::dining_table_aimed() {
    PlacedProp* p = reach ? reach->prop_in_reach() : nullptr;
    return p && p->item == ItemIds::DINING_TABLE;
}

bool HeroUses::put_dish(int dish) {
    PlacedProp* p = reach ? reach->prop_in_reach() : nullptr;
    // No prop, a prop without a machine and a machine that refuses the dish all answer false.
    return p && p->machine() && p->machine()->put_item(*p, user, dish);
}

namespace {

// A link the hero never set: said once per use, and the use refused.
bool unset(const char* link) {
    // The false return lets this stand in directly for a refused use or a failed check.
    engine::log_error(std::string("hero uses: the ") + link + " link is not set; the use is refused");
    return false;
}

}  // namespace

bool HeroUses::offer_cat_food(int item) { return on_cat_food ? on_cat_food(item) : unset("cat"); }

void HeroUses::fish() {
    if (on_fish) on_fish();
    else unset("rod");
}

void HeroUses::ore_scan() {
    if (on_ore_scan) on_ore_scan();
    else unset("scanner");
}

void HeroUses::toggle_pager() {
    if (on_pager) on_pager();
    else unset("pager");
}

bool HeroUses::linked() const {
    // No early return, so with the rod and the pager unset both are logged in one call.
    bool all = true;
    if (!on_cat_food) all = unset("cat");
    if (!on_fish) all = unset("rod");
    if (!on_ore_scan) all = unset("scanner");
    if (!on_pager) all = unset("pager");
    return all;
}
