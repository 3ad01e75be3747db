#pragma once
// The one way a test reaches inside a BotBuilder: to set up a home, a quarry
// or a half-done job directly instead of playing the bot there, and to watch
// the few working fields a behaviour has no public answer for.
#include "bot/bot_builder.h"

struct BotBuilderTestSeam {
    // Set-up: a site chosen without the survey, the starting kit skipped.
    static void set_site(BotBuilder& b, const GridCell& site) { b._set_site(site); }
    static bool load_home(BotBuilder& b) { return b._load_home(); }
    static GridCell& site(BotBuilder& b) { return b._site; }
    // What the house's own plan still lacks, by block, whichever plan is in use.
    static std::map<int, int> house_needs(const BotBuilder& b) { return b._house_needs(); }
    static auto& wood_back(BotBuilder& b) { return b._wood_back; }
    static bool& wood_back_blind(BotBuilder& b) { return b._wood_back_blind; }
    static void exhaust_wood_walks(BotBuilder& b) { b._wood_walks = BotBuilder::WOOD_WALKS; }
    static double reach(const BotBuilder& b) { return b._reach(); }
    static BotHouse::BlockReader reader(const BotBuilder& b) { return b._reader(); }
    static SiteEarth& earth(BotBuilder& b) { return b._earth; }
    static BotKit& kit(BotBuilder& b) { return b._kit; }
    static double& pending_until(BotBuilder& b) { return b._pending_until; }
    // The returns a house waits for its bed's tool before it gives the bed up.
    static constexpr int BED_WAITS_MAX = BotBuilder::BED_WAITS_MAX;
    static double& shore_next(BotBuilder& b) { return b._shore_next; }
    static std::set<std::string>& props_bad(BotBuilder& b) { return b._props_bad; }
    static std::unordered_map<GridCell, int>& skip(BotBuilder& b) { return b._skip; }
    static std::vector<GridCell>& cells(BotBuilder& b) { return b._cells; }
    static std::vector<GridCell>& shelters(BotBuilder& b) { return b._shelters; }
    static std::vector<GridCell>& scaffold(BotBuilder& b) { return b._scaffold; }
    static bool keep_free(const BotBuilder& b, const GridCell& s) { return b._keep_free(s); }
    static BotZones& zones(BotBuilder& b) { return b._zones; }
    // The escape's look for a drop to jump down, from `st` toward the walk's goal.
    static bool hop_down(BotBuilder& b, const GridCell& st) { return b._hop_down(st); }
    static GridCell hop_edge(const BotBuilder& b) { return b._hop ? b._hop->from : BotBuilder::NO_CELL; }
    static std::vector<GridCell> surface_cells(const BotBuilder& b, const std::function<bool(int)>& test, int r,
                                               int n) {
        return b._surface_cells(test, r, n);
    }

    // The survey's look ahead: where a walk to `goal` ends standing.
    static GridCell walk_end(const BotBuilder& b, const glm::dvec3& goal) {
        return b._walk_end(b._survey_check(), goal);
    }

    // Trees and drops.
    static const TreeSearch& trees(const BotBuilder& b) { return b._trees; }
    static TreeSearch& look(BotBuilder& b) { return b._trees; }
    static std::unordered_set<GridCell>& bad_trees(BotBuilder& b) { return b._bad_trees; }
    static bool& tree_apple(BotBuilder& b) { return b._tree_apple; }
    static double no_apple_until(const BotBuilder& b) { return b._no_apple_until; }
    static GridCell& tree(BotBuilder& b) { return b._tree; }
    static double collect_min(const BotBuilder& b) { return b._drops.min_seconds(); }

    // Digging, the quarry, sand and the furnace.
    static std::optional<QuarryRecord>& quarry(BotBuilder& b) { return b._quarry; }
    static GridCell quarry_col(const BotBuilder& b, int k) { return b._quarry_col(k); }
    static std::set<std::pair<int, int>>& quarry_used(BotBuilder& b) { return b._quarry_used; }
    static int& stone_want(BotBuilder& b) { return b._stone_want; }
    static bool in_quarry(const BotBuilder& b) { return b._in_quarry(); }
    static std::vector<GridCell> ore_tunnel(BotBuilder& b, const GridCell& cur) {
        return b._ore_tunnel(cur, {Vox::IRON_ORE, Vox::COPPER_ORE, Vox::GOLD_ORE});
    }
    static std::vector<GridCell>& dig_q(BotBuilder& b) { return b._dig_q; }
    static void start_dig(BotBuilder& b, std::vector<GridCell> cells) { b._start_dig(std::move(cells), ""); }
    static GridCell dig_stand(const BotBuilder& b, const GridCell& c) { return b._dig_stand(c); }
    static const std::unordered_set<GridCell>& dig_bad(const BotBuilder& b) { return b._dig_bad; }
    static std::unordered_set<GridCell>& dig_bad(BotBuilder& b) { return b._dig_bad; }
    static int& no_sand(BotBuilder& b) { return b._no_sand; }
    static glm::dvec3& sand_spot(BotBuilder& b) { return b._sand_spot; }
    static bool get_sand(BotBuilder& b, int n) { return b._get_sand(n); }
    static int glass_wanted(const BotBuilder& b) { return b._glass_wanted(); }
    static bool glass_ahead(const BotBuilder& b) { return b._glass_ahead(b._missing()); }
    static bool panes_ahead(BotBuilder& b) { return b._panes_ahead(b._missing()); }
    static int& smelt_fail(BotBuilder& b) { return b._smelt_fail; }
    static double& smelt_fail_at(BotBuilder& b) { return b._smelt_fail_at; }
    static double& furn_due_at(BotBuilder& b) { return b._furn_due_at; }
    static double& furn_wait_from(BotBuilder& b) { return b._furn_wait_from; }
    // The bricks' errand, as a lack of bricks starts it.
    static bool get_brick(BotBuilder& b, int n) { return b._get_brick(n); }

    // The way out of a pit.
    static void escape_pit(BotBuilder& b) { b._escape_pit(); }
    static bool leaf_lane(BotBuilder& b) { return b.leaf_lane(); }
    // The stone fetch, as the house and the furnace start it.
    static bool get_stone(BotBuilder& b, int n) { return b._get_stone(n); }
    static int& escapes(BotBuilder& b) { return b._escapes; }
    // A block of its own house cut for a way out, kept unlaid while the bot stands where it stands.
    static bool gap_held(const BotBuilder& b, const GridCell& c) { return b._gap_held(c); }
    static const std::optional<BotBuilder::Resume>& resume(const BotBuilder& b) { return b._resume; }
    static GridCell pit_high_point(const BotBuilder& b, const GridCell& st) { return b._pit_high_point(st); }
    static GridCell& pit_cut_from(BotBuilder& b) { return b._pit_cut_from; }
    static int& pit_cuts(BotBuilder& b) { return b._pit_cuts; }
    static auto& pit_way(BotBuilder& b) { return b._pit_way; }
    // The blocks a pillar being raised is to have, 0 without one; its base.
    static int pillar_blocks(const BotBuilder& b) { return b._pillar ? b._pillar->k : 0; }
    static GridCell pillar_base(const BotBuilder& b) { return b._pillar ? b._pillar->base : BotBuilder::NO_CELL; }
    static int pillar_material(const BotBuilder& b) { return b._pillar ? b._pillar->material : -1; }
    static bool try_pillar(BotBuilder& b, const GridCell& target) { return b._try_pillar(target); }
    static void drop_pillar(BotBuilder& b) { b._pillar.reset(); }
    static const std::unordered_map<GridCell, int>& plan_blocks(const BotBuilder& b) { return b._blk; }

    // Placing: the path test of a stand, the stands ruled out for the cell,
    // and a placing from a given stand as a walk there would leave it.
    using SpotWay = BotBuilder::SpotWay;
    static SpotWay walkable_spot(BotBuilder& b, const GridCell& s) {
        BotBuilder::SpotChecks checks;
        return b._walkable_spot(s, checks);
    }
    static const std::unordered_set<GridCell>& bad_spots(const BotBuilder& b) { return b._bad_spots; }
    static void clear_bad_spots(BotBuilder& b) { b._bad_spots.clear(); }
    static void aim_from(BotBuilder& b, const GridCell& cell, const GridCell& spot) {
        b._cell = b._last_cell = cell;
        b._spot = spot;
        b._aim_jump = false;
        b._bad_spots.clear();
    }
};
