#pragma once
// The jackhammer a long dig is worth: a sharp stone takes a stone block in
// about four times the jackhammer's blows, and a stone house is some four
// hundred of them. What the bag and the house furnace hold toward one, and
// the next step: make it, take its ingots out of the furnace, or load the
// ore it needs (setting the house furnace down first when it is not yet).
#include "world/item_ids.h"

class PickRules {
public:
    // One metal the jackhammer is made of, as far as it got: ingots carried,
    // ore carried, ingots smelting in the house furnace and waiting in its output.
    struct Metal {
        int ingots = 0;
        int ore = 0;
        int smelting = 0;
        int output = 0;
    };
    struct Stock {
        bool has_pick = false;
        Metal iron, copper;
    };
    enum class Step { NONE, CRAFT, TAKE, LOAD };

    // Ingots of each metal the recipe takes.
    static constexpr int IRON = 3;
    static constexpr int COPPER = 1;
    // Stone still to dig below which the walks to the furnace and the table
    // would cost more than the faster blows win.
    static constexpr int WORTH = 48;

    // The dig is long: a quarry dug on for ore, or that much stone still to win.
    static bool long_dig(bool digs_for_ore, int stone_left) { return digs_for_ore || stone_left >= WORTH; }
    static Step next(const Stock& s, bool long_dig);
    // Ingots of the metal still to be smelted for the jackhammer: none with one carried.
    static int iron_to_smelt(const Stock& s) { return s.has_pick ? 0 : short_of(s.iron, IRON); }
    static int copper_to_smelt(const Stock& s) { return s.has_pick ? 0 : short_of(s.copper, COPPER); }
    // Ore of that kind is worth a detour from the stair: the bag, the
    // furnace and the ore carried are still short of the jackhammer's metal.
    static bool ore_short(const Stock& s, ItemId ore);

private:
    static int short_of(const Metal& m, int need) {
        const int have = m.ingots + m.smelting + m.output;
        return have >= need ? 0 : need - have;
    }
    static bool covered(const Metal& m, int need) { return m.ingots + m.ore + m.smelting + m.output >= need; }
};
