#include "player/hero_uses.h"

#include "player/world_reach.h"
#include "props/placed_prop.h"

bool HeroUses::dining_table_aimed() {
    PlacedProp* p = reach ? reach->prop_in_reach() : nullptr;
    return p && p->item == ItemIds::DINING_TABLE;
}

bool HeroUses::put_dish(int dish) {
    PlacedProp* p = reach ? reach->prop_in_reach() : nullptr;
    return p && p->machine() && p->machine()->put_item(*p, user, dish);
}
