#pragma once
// The quarry's and the furnace's numbers that hold without a hero: who
// wants ore from the quarry, who digs on whatever cobble the bag holds,
// who smelts ore, the glass still to smelt, the cobble a house builder
// quarries for, and the next smelting job chosen from the bag and the wants.
#include <functional>
#include <optional>
#include <string_view>

#include "world/item_ids.h"

class OreRules {
public:
    // The bot's work as the quarry and the furnace see it.
    struct Work {
        std::string_view role;
        bool role_job = false;      // working its role job
        bool rocket_busy = false;   // an explorer whose rocket is still being built
        bool ore_hunt = false;      // hunting ore for metal until its hunt runs out
        bool metal_wanted = false;  // iron or copper ingots among its wants
        bool metal_errand = false;  // a lack of metal sent it for ore lately, whatever its job
    };
    // The quarry detours to the ore it sees; such a quarry is not left for
    // having cobble enough either: a miner and a rocket under way on the
    // role job dig on for ore, and so does an ore hunt.
    static bool wants_ore(const Work& w);
    // Ore in the bag goes into the furnace.
    static bool smelts_ore(const Work& w);
    // Cobble a trip down the stair brings at most: two bag cells. Each trip
    // is a walk down the stair and back up with the load, and the stair of
    // a stone house goes thirty layers and more down; with the jackhammer
    // the walks took longer than the digging at a stack a trip.
    static constexpr int STONE_LOAD = 120;
    // Cobble that lets a house builder leave its quarry: what the plan still
    // lacks in cobble and stone brick, 2 spare and 8 for a furnace still to
    // make, at most a load and what the bag has room for (`carry`: the
    // cobble carried and the room left for more).
    static int stone_wanted(int plan_cobble, int plan_stone_brick, bool furnace_to_make, int carry);
    // A house builder's stair goes deep in the miner role, and also while the
    // plan lacks more stone (cobble and stone brick) than a shallow stair
    // yields: else every bagful of a stone house is a new stair, cut through
    // the soil above the rock again.
    static bool deep_quarry(std::string_view role, int plan_stone);
    // The stone a stair of that many columns yields at most: three cells a column.
    static constexpr int stair_stone(int columns) { return 3 * columns; }

    // Glass still to smelt: the plan's missing panes (and the pad's while a
    // rocket is under way on the role job) less those carried, queued in the
    // house furnace and waiting in its output.
    static int glass_wanted(const Work& w, int plan_missing, int carried, int pad_missing, int queued, int output);

    using Count = std::function<int(ItemId)>;
    // What the furnace should still turn out, beyond the jobs already queued.
    struct Wants {
        int glass = 0;
        int bricks = 0;
        int frag_keep = 0;   // fragments kept back for the launch pad's metal blocks
        int iron_short = 0;  // iron ingots the rocket still lacks
        int pick_iron = 0;   // iron and copper ingots the jackhammer still lacks
        int pick_copper = 0;
        bool windows_left = false;  // panes are all the house still lacks
        bool panes_late = false;    // the walls left would be laid before the panes could smelt
    };
    struct Job {
        ItemId out = -1;
        ItemId in = -1;
        bool operator==(const Job&) const = default;
    };
    // The first job that applies: the jackhammer's ingots from its ore (the
    // dig it speeds up is under way, the panes wait for the house's end),
    // glass from sand, bricks from dirt, ingots
    // from iron, copper and gold ore, an iron ingot from metal fragments
    // beyond the pad's. With the windows all the house lacks, nothing but
    // panes goes in, also when the panes wanted look all carried, queued or
    // done: the queue's few places are the panes', and a pane found short
    // later and queued behind an ingot keeps the finished house waiting. Panes
    // late for the walls left go in ahead of the jackhammer's ingots: the
    // quarrying it would speed up is mostly done by then, and its eight
    // minutes in the furnace came straight off the house's end.
    // None: nothing more to load.
    static std::optional<Job> smelt_choice(const Work& w, const Count& carried, const Wants& wants);

    static constexpr int FRAGMENTS_PER_INGOT = 3;
    static constexpr int BRICK_DIRT = 4;
};
