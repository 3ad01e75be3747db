#include "bot/pick_rules.h"

#include "planet/vox.h"

PickRules::Step PickRules::next(const Stock& s, bool long_dig) {
    if (s.has_pick || !long_dig) return Step::NONE;
    if (s.iron.ingots >= IRON && s.copper.ingots >= COPPER) return Step::CRAFT;
    // The ingots are taken out once all of them are there: a walk to the
    // furnace for each one as it comes would cost more than it wins.
    if ((s.iron.output > 0 || s.copper.output > 0) && s.iron.ingots + s.iron.output >= IRON &&
        s.copper.ingots + s.copper.output >= COPPER)
        return Step::TAKE;
    // Ore is loaded once the bag holds enough for the whole tool, so that no
    // ingot waits in the furnace for ore that may never be dug.
    if (!covered(s.iron, IRON) || !covered(s.copper, COPPER)) return Step::NONE;
    const bool iron_load = s.iron.ore > 0 && short_of(s.iron, IRON) > 0;
    const bool copper_load = s.copper.ore > 0 && short_of(s.copper, COPPER) > 0;
    return iron_load || copper_load ? Step::LOAD : Step::NONE;
}

bool PickRules::ore_short(const Stock& s, ItemId ore) {
    if (s.has_pick) return false;
    if (ore == Vox::IRON_ORE) return !covered(s.iron, IRON);
    if (ore == Vox::COPPER_ORE) return !covered(s.copper, COPPER);
    return false;
}
