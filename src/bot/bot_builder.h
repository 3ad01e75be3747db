#pragma once
// BotBuilder: the bot's house work. It keeps the bot's home (the site, the
// plan in use and its progress, the home file), surveys a site, builds the
// plan's blocks and props with the hero's own place action, gathers what
// the plan lacks (wood from trees, cobble from a stair quarry, dirt from
// the surface) and raises scaffolds where a wall is out of reach. One lives
// in every Bot; its states run inside the bot's state machine:
//   bot_home.cpp      the home, its file, the house step and the building step
//   bot_place.cpp     "build", "aim", "wait_block", "use": blocks and props
//   bot_survey.cpp    "survey": choosing a site
//   bot_survey_wood.cpp  a home by a wood: the pass's look for trees, the walk to a wood
//   bot_gather.cpp    which material to fetch first, and tools for the work
//   bot_trees.cpp     "seek_tree", "chop", "clear": wood
//   bot_dig.cpp       "dig", "quarry", "sand": earthworks, the quarry, ore, sand
//   bot_smelt.cpp     "smelt": loading the furnace
//   bot_yard_furnace.cpp  the house's second furnace, on the yard's spot: bricks, late panes
//   bot_scaffold.cpp  "pillar": scaffolds and their removal
//   bot_pit.cpp       "resume": the way out of the quarry or a pit
//   bot_early_bed.cpp the bed set in ahead of the walls
// Its parts keep their own state: BotKit ("kit": the starting kit from the
// town chest), DropCollector ("collect": drops), SurveyRing and TreeSearch
// (the columns a survey and a look for trees read), PressedBlocks (blocks
// awaiting the server), BotZones (the houses' protected ground) and
// PropTakeBack ("takeback": the props of a site given up).
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "bot/goal_tries.h"
#include "bot/fall_rule.h"
#include "bot/bot_home_file.h"
#include "bot/bot_house.h"
#include "bot/bot_kit.h"
#include "bot/bot_plans.h"
#include "bot/bot_radiation.h"
#include "bot/drop_collector.h"
#include "bot/bot_zones.h"
#include "bot/cut_retry.h"
#include "bot/ore_rules.h"
#include "bot/pick_rules.h"
#include "bot/pressed_blocks.h"
#include "bot/prop_take_back.h"
#include "bot/seen_cells.h"
#include "bot/site_claim.h"
#include "bot/site_wood.h"
#include "bot/survey_ring.h"
#include "bot/tree_search.h"
#include "world/item_ids.h"
#include "planet/block_cell.h"

class BeachStone;
class Bot;
class PlacedProp;
namespace engine {
class Node;
}

// A use errand: a prop put down, a garden cell tilled, a potato planted.
struct UseJob {
    std::string kind;  // "prop", "till", "plant"
    ItemId item = -1;
    GridCell cell{-1, -1, -1, -1};
    GridCell stand{-1, -1, -1, -1};
    std::string tag;
    std::optional<GridCell> mount;
    std::optional<std::pair<int, int>> line;
    GridCell stand_used{-1, -1, -1, -1};
    double pressed = -100.0;
    // Set ahead of the house's walls (the early bed): a failure leaves the
    // prop to the end of the build instead of giving it up.
    bool early = false;
};

class BotBuilder {
public:
    static constexpr GridCell NO_CELL{-1, -1, -1, -1};
    static constexpr double FAR_HOME = 24.0;
    static constexpr double PENDING_BACK = 300.0;
    static constexpr int FAILS_SKIP = 3;
    // Layers of fill a site may have under its floor (its ground at most three below).
    static constexpr int FILL_DEPTH = 2;
    static constexpr double SPREAD = 55.0;
    static constexpr int SURVEY_PER_FRAME = 10;
    static constexpr double CONFIRM_WAIT = 3.0;
    static constexpr int PICK_TREES = 12;
    // The most scaffold blocks that stand at once, a pillar about to be
    // raised counted with them. A big house's eight top corners take one
    // or two a course each, stacked where the course below had one: at
    // eight the last corners were given up right after the scaffold before
    // them.
    static constexpr int SCAFFOLD_MAX = 16;
    static constexpr double APPLE_PAUSE = 120.0;
    static constexpr double APPLE_COLLECT = 10.0;

    // The shelters and the special work are the bot's own fields, which the
    // role steps read and a planet change clears (bot_home.cpp).
    // The shelters and the piece of work live in the bot, which outlives the builder.
    BotBuilder(Bot& bot, std::vector<GridCell>& shelters, std::string& work);

    // Whether a state is one of this unit's, and one frame of it.
    static bool runs(const std::string& state);
    void run(const std::string& state, double delta);
    // Called by the bot as it enters a state.
    void on_enter(const std::string& state);
    // The ladder's rungs of the house work, top to bottom: the starting kit
    // (the first rung; true when it entered "kit"), the return to an
    // unfinished house (goes on), the house step (true while the job is the
    // house: nothing below it is tried). The bot's ladder asks them in
    // turn, with its own rungs between them.
    bool kit_rung();
    void back_to_house_rung();
    bool house_rung();
    bool has_site() const { return _site != NO_CELL; }
    // A site just surveyed that another bot took in the same moment: once
    // the others' records tell that this bot is the one to give way, and
    // the bot is `free` to turn from what it does, the site is dropped, the
    // bot's next step begun (the props it set down there taken back first,
    // then the survey anew) and true comes back.
    bool yield_site(bool free);
    // Blocks pressed and not yet standing count as failures of their cells
    // once the wait for the server is over, also when another rung took the
    // bot away from "wait_block" meanwhile; the bot runs this every frame.
    void watch_pressed();
    // A "goto" has just planned no path: the detour or the escape, or nothing
    // when the body is near the goal already.
    void no_path();
    // A walk had its way and the body came no nearer the goal along it:
    // something the path finder does not see holds it where it stands.
    void body_held();
    // Shut in on a floor closed all round where leaves at body height are
    // the walls (a crown hanging over the few cells it stands on): the
    // leaves of the straightest lane out toward the walk's goal go into the
    // dig queue, as a player would cut them. True when the dig started.
    bool leaf_lane();
    // The walk arrived: the pit escapes start counting again.
    // Every arrival restarts the count; one at the goal itself also ends the
    // heading of a pit's way out.
    void clear_escapes(bool at_goal) {
        _escapes = 0;
        if (at_goal) {
            _pit_way.reset();
            _resumed.reset();
            _held = {};
        }
    }
    // The landing of the jump off a ledge under way, NO_CELL when none is.
    GridCell hop_landing() const { return _hop ? _hop->to : NO_CELL; }

    // The home: its site, its plan, the plan in use and its progress.
    const GridCell& site() const { return _site; }
    const HousePlan& home() const { return _home; }
    const HousePlan& plan() const { return _bp; }
    const std::vector<GridCell>& cells() const { return _cells; }
    int built() const { return _built(); }
    std::vector<GridCell> missing() const { return _missing(); }
    // A trip for wood goes on to another tree before the walk home.
    bool wood_trip_on() const { return _wood_trip_tree().has_value() || _trip_look_due(); }
    std::map<int, int> need_counts(const std::vector<GridCell>& cells) const { return _need_counts(cells); }
    // Until then a house reported done waits for the server's word.
    double pending_until() const { return _pending_until; }
    glm::dvec3 home_center() const { return _home_center(); }
    bool home_has(const GridCell& c) const { return _home_has(c); }
    // The bag's logs or planks the unfinished house holds back while another plan is in use.
    int kept_for_house(int block) const { return _kept_for_house(block); }
    bool is_protected(const GridCell& c) const { return _protected(c); }
    void use_plan(const HousePlan& plan) { _use_plan(plan); }
    void save_home() { _save_home(); }
    bool build_step() { return _build_step(); }

    // The plan's props and the use errands that put them down.
    engine::Node* prop_at(const GridCell& c, int item) const { return _prop_at(c, item); }
    const PlanProp* prop_by_tag(const std::string& tag) const { return _prop_by_tag(tag); }
    engine::Node* prop_node(const std::string& tag) const { return _prop_node(tag); }
    bool prop_failed(const std::string& tag) const { return _props_bad.contains(tag); }
    // `retry`: a prop that failed to stand before is tried again.
    void start_prop(const PlanProp* record, bool retry = false) {
        if (retry && record) _props_bad.erase(record->tag);
        _start_prop(record);
    }
    void start_use(const UseJob& job);
    // The walks to the house's work table ended out of its reach: a table
    // of the bot's own set down beside its feet, when the bag pays for it
    // and for `item` made at it. False, with nothing started, otherwise.
    bool table_here(ItemId item);
    // A prop's or garden bed's cell the errands pass over for now: a bed
    // given up, or a cell that no stand outside a guard's ground reaches.
    bool held_back(const GridCell& cell) const { return _plant_bad.contains(cell) || _guard_kept(cell); }

    // Materials: true while a fetch runs.
    bool lack_material() { return _lack_material(); }
    bool get_wood() { return _get_wood(); }
    // Dirt from near the house; for bricks (far) else a trip to farther ground.
    bool get_dirt(int n, bool far = false) { return _get_dirt(n) || (far && _dirt_trip(n)); }
    // A far trip's load not yet full: the next dig about its patch, before
    // anything walks the bot home. False once the trip is over.
    bool dirt_more();
    bool get_glass(int n) { return _get_glass(n); }
    bool make_tool(const std::string& work) { return _make_tool(work); }
    bool quarry_open() const { return _quarry && !_quarry->done; }
    bool quarry_new(bool deep) { return _quarry_new(deep); }
    const glm::dvec3& sand_spot() const { return _sand_spot; }
    PlacedProp* furnace() const { return _furnace(); }
    // The furnaces the bricks smelt in: the house's, then the yard's.
    std::vector<PlacedProp*> brick_furnaces() const;
    bool wait_furnace(engine::Node* furnace, int out) { return _wait_furnace(furnace, out); }
    // The furnace is left alone a while after walks to it kept failing.
    bool smelt_held() const { return _smelt_held(); }

    // Trees and drops: the felled trees' stumps, the place drops fall around.
    std::vector<GridCell>& stumps() { return _stumps; }
    glm::dvec3& tree_at() { return _tree_at; }
    // The next tree search looks for apple trees, unless none is due yet;
    // true when it does.
    bool want_apple_tree();
    void allow_apple_trees() { _no_apple_until = 0.0; }
    // The standing tree seen nearest to `me` farther off than `beyond` and
    // within `within`, skipping those `skip` turns down: a wood to walk to.
    std::optional<glm::dvec3> wood_seen(const glm::dvec3& me, double beyond, double within,
                                        const std::function<bool(const glm::dvec3&)>& skip) const;
    // The follow-up of the walk a quarry detour cut off ("" when none waits).
    std::string resume_after() const { return _resume ? _resume->after : std::string(); }
    // `min_t`: the drops may still be on their way (a wreck's cargo online); look that long.
    void start_collect(const glm::dvec3& centre, double r, bool any, double min_t = 0.0) {
        _start_collect(centre, r, any, min_t);
    }
    // The drops about: the nearest one worth a collect, and those the bot
    // gave away, which the collecting leaves lying.
    DropCollector& drops() { return _drops; }

private:
    // How far a jump lifts the eye: aims from its top reach a layer higher.
    static constexpr double JUMP_RISE = 0.9;
    // How far the hero's hand reaches: every aim at a cell to lay or dig.
    double _reach() const;
    // The blocks of the world the bot is in, for every look and aim.
    BotHouse::BlockReader _reader() const;
    friend struct BotBuilderTestSeam;

    // --- the home (bot_home.cpp)
    GridCell _site = NO_CELL;
    HousePlan _home;
    HousePlan _bp;
    std::vector<GridCell> _cells;
    std::unordered_map<GridCell, int> _blk;
    // The plan's window cells, for the sand the fill leaves in the bag.
    std::vector<GridCell> _pane_cells;
    std::unordered_map<GridCell, int> _phase;
    std::unordered_map<GridCell, int> _skip;
    // The round for everything before a drop is under way, and no block
    // was laid since it began.
    bool _retried = false;
    // Cells whose giving up was told of: a round that lays another cell
    // fails them again, and they are not told of twice.
    std::unordered_set<GridCell> _told;
    SiteEarth _earth;
    std::vector<GridCell>& _shelters;
    std::vector<GridCell> _scaffold;
    std::optional<QuarryRecord> _quarry;
    double _pending_until = 0.0;
    double _pause_look_at = 0.0;
    std::set<std::string> _props_bad;
    std::string& _work;
    int _far_tries = 0;
    // Walks home tried one after another from one stand: a walk that fails
    // at once there is tried again only after a rest, not frame after frame.
    static constexpr int FAR_TRIES_IN_PLACE = 3;
    GridCell _far_cell{-1, -1, -1, -1};
    // Where the last walk round a guard's ground to the house's edge began.
    GridCell _round_from{-1, -1, -1, -1};
    int _far_in_place = 0;
    bool _moved_said = false;
    bool _bad_file_said = false;
    // The plan's cells as last seen: counted from afar, a released chunk is no house.
    mutable SeenCells _seen;

    void _house_step();
    bool _build_step();
    void _set_site(const GridCell& site);
    void _use_plan(const HousePlan& plan);
    static void _add_earth(HousePlan& plan, const SiteEarth& earth);
    void _save_home();
    bool _load_home();
    std::string _home_key() const;
    glm::dvec3 _home_center() const;

    // A plan cell holds a block that counts as laid (solid, and no leaves:
    // a crown hanging into the walls is cleared by hand, it is no wall), as
    // last seen when its chunk is not in the client.
    bool _seen_laid(const GridCell& c) const;
    // Cells the earthworks clear before the blocks: the cut, and plan cells
    // holding leaves.
    std::vector<GridCell> _cut_due();
    // A given-up cell of the cut is dug again.
    void _dig_again(const GridCell& c);
    int _built() const;
    bool _buried(const GridCell& c) const;
    // A cell at or below the floor over a fill cell of its column still to
    // lay: laid first, it would shut the void in under the floor.
    bool _fill_held(const GridCell& c) const;
    // The fill cells put aside round a cell just laid at or below the floor
    // get one more try: the floor that stands there now gives them a stand.
    void _fill_again(const GridCell& laid);
    // The errand for the fill's block when the bag lacks it (true: started).
    bool _fill_ahead();
    bool _fill_cell(const GridCell& c) const;
    std::vector<GridCell> _missing() const;
    std::vector<GridCell> _missing_in(const std::vector<GridCell>& cells) const;
    // What the house's own plan still lacks, by block, whichever plan is in
    // use: a job building another plan leaves the house's share of the bag.
    std::map<int, int> _house_needs() const;
    // The bag's logs or planks held for the unfinished house while another
    // plan is in use; none while the house's own plan is.
    int _kept_for_house(int block) const;
    // The bag's count of a block less the house's share of it.
    int _spare(int block) const;
    // Planks the bag lacks to make `item` (its planks and the sticks it
    // still needs sawn) from wood beyond what the house's unlaid log and
    // plank cells take; 0 when the wood left over covers it.
    int _prop_wood_short(ItemId item) const;
    std::map<int, int> _need_counts(const std::vector<GridCell>& cells) const;
    int _phase_now() const;
    bool _have_any_for(const std::vector<GridCell>& cells) const;
    // A cell no stand outside a guard's kept-out ground reaches (or a prop
    // whose every stand lay within at the last try): it waits while the
    // guard keeps that ground, and the rest of the house goes on.
    bool _guard_kept(const GridCell& c) const;
    // The cell's centre, or a point a stand beside it reaches it from,
    // outside every guard's ground; none when all lie within.
    std::optional<glm::dvec3> _guard_stand(const GridCell& c) const;
    // A walk to the cell is refused (a guard's ground, a fled place, flames):
    // the material searches pass over it, as the house's own cells do.
    bool _walk_refused(const GridCell& c) const;
    // Some missing cell waits for a guard's ground.
    bool _guard_holds(const std::vector<GridCell>& missing) const;
    // The trunk stands outside ground a walk keeps out of.
    bool _tree_open(const GridCell& t) const;
    // Far from a home that such ground covers: the walk to the nearest
    // plan cell that can be worked from outside it; false when none can.
    bool _go_round_guard();
    bool _supported(const GridCell& c) const;
    // Whether block `id` standing in a cell fulfils the plan's `planned` block there.
    static bool _counts_as(int planned, int id);
    bool _have_block(int block) const;
    // A cell of the plan in use that is still to be laid: one dropped as out
    // of reach of every stand keeps its block in the plan's table, but no
    // longer waits to be laid, so nothing may wait for it either.
    bool _still_planned(const GridCell& c) const;
    // The names of the blocks the cells want, each once; with `lacking`, only
    // those the bag holds none of (nor anything they are made from).
    std::vector<std::string> _left_kinds(const std::vector<GridCell>& cells, bool lacking) const;
    void _prepare_blocks();
    // The block to lay in a plan cell: the planned one, or for the dirt fill
    // on ground with no dirt near, what the bag holds instead.
    int _planned(const GridCell& c) const;
    int _fill_stand_in() const;
    int _phase_of(const GridCell& c) const;

    engine::Node* _prop_at(const GridCell& c, int item) const;
    engine::Node* _prop_near_cell(const GridCell& c, int item) const;
    const PlanProp* _prop_by_tag(const std::string& tag) const;
    engine::Node* _prop_node(const std::string& tag) const;

    // --- placing (bot_place.cpp)
    GridCell _cell = NO_CELL;
    GridCell _last_cell = NO_CELL;
    GridCell _spot = NO_CELL;
    // Cells whose placing from where the bot stood failed since its last block or walk.
    std::unordered_set<GridCell> _here_bad;
    bool _aim_jump = false;
    // When the last block set from the floor stood: a pick right after it needs no pause.
    double _set_still_at = -1e9;
    int _jumps = 0;
    int _moves = 0;
    std::unordered_set<GridCell> _bad_spots;
    std::optional<UseJob> _use;
    int _use_tries = 0;
    int _lack_depth = 0;
    std::set<GridCell> _plant_bad;

    void _do_build(double delta);
    // A cell that the picking may lay now: empty, not given up, its block in
    // the bag, of the phase under way or earlier, with a solid neighbour.
    bool _buildable_now(const GridCell& c, int phase) const;
    // A gable roof cell waits while the roof cell beside it nearer the eaves
    // may be laid now: laid first, it would stand between that cell and the
    // attic, the one side it is reached from when the ground outside lies
    // low under the eaves. So does the roof cell beside a gable end while
    // the end's own cell in its row may be laid now.
    bool _roof_held(const GridCell& c, int phase) const;
    // The hero can set c from where it stands, without moving.
    bool _placeable_here(const GridCell& c) const;
    // The first cell after `first` in plan order, of the phase under way,
    // that the hero can set from where it stands and that lies over no empty
    // plan cell of its column; NO_CELL when none.
    GridCell _next_from_here(const GridCell& first, int phase) const;
    void _go_to_spot();
    // The cells the picking may lay now within `within` metres of t.
    std::vector<GridCell> _cells_near(const GridCell& t, double within) const;
    // How many of `cells` the hero could set with its eye at `eye`.
    int _reached_from(const glm::dvec3& eye, const std::vector<GridCell>& cells) const;
    // What the path finder tells of the walk to a stand: a way (found by
    // an ordinary search, or only by one of the wide walk's reach), no way
    // (or no check left), or nothing either way: the search ran out of
    // cells before it ended.
    enum class SpotWay { WAY, WIDE_WAY, NO_WAY, UNKNOWN };
    // The checks one choice of stand may still spend: a few searches, and
    // one of them asked again with the wide reach.
    struct SpotChecks {
        int paths = 0;
        bool wide_spent = false;
    };
    SpotWay _walkable_spot(const GridCell& s, SpotChecks& checks);
    static bool _is_way(SpotWay w) { return w == SpotWay::WAY || w == SpotWay::WIDE_WAY; }
    void _walk_to_spot(const GridCell& s, bool jump, bool wide = false);
    void _cell_fail(const std::string& reason);
    void _fail_cell(const GridCell& c, const std::string& reason);
    // The hands' own rule refuses a block of `block` in cell c whoever aims
    // at it (a block already there, a prop standing in or reaching into the
    // cell): the cell is put aside at once with the refusal's reason, and
    // nothing is pressed that would never be sent.
    bool _hands_refuse(const GridCell& c, int block);
    // The plan's cells the hands refused for a prop standing in them or
    // reaching into them: given up after their tries like any other, they
    // are looked at again when the house would count done (bot_prop_hole.cpp).
    std::unordered_set<GridCell> _prop_held;
    // The cells of _prop_held the build gave up: one no prop takes any more
    // goes back to the build, one a prop takes without shutting it (a bed, a
    // fence) keeps the house from done for PROP_WAITS_MAX returns. True when
    // either holds the house.
    bool _prop_holes();
    // Returns that found the house held only by such a prop: at the last the
    // rest counts done.
    static constexpr int PROP_WAITS_MAX = 3;
    int _prop_waited = 0;
    void _do_aim(double delta);
    // The body stands on its stand but off its centre: one frame of the
    // step there (false when there is nothing to step or the time is up).
    bool _step_onto_spot(double delta);
    // The walk to the stand ended elsewhere, and not down a pit.
    bool _short_of_spot() const;
    bool _try_place();
    void _do_wait_block(double delta);
    PressedBlocks _pressed;
    void _start_prop(const PlanProp* record, bool early = false);
    // --- the bed set in as soon as the floor under it and the walls at its sides stand (bot_early_bed.cpp)
    bool _early_bed();
    const PlanProp* _early_bed_due() const;
    std::vector<GridCell> _bed_corner(const GridCell& bed) const;
    bool _bed_place_stands(const GridCell& bed) const;
    // The first of the bed corner's cells that may be laid now, or none.
    GridCell _bed_corner_pick(int phase) const;
    // The blocks of the bed corner's missing cells that the bag cannot give.
    std::vector<int> _bed_corner_lacks() const;
    // The corner's stone bricks cut from the bag's cobble before it goes elsewhere.
    bool _bed_corner_bricks();
    // --- a stone corner trim laid with its courses (bot_corner_course.cpp)
    // Each trim corner cell and the two wall cells beside it one layer
    // down; empty unless the plan in use is a big house whose corners are
    // stone bricks round walls of another block.
    std::unordered_map<GridCell, std::array<GridCell, 2>> _corner_below;
    void _corner_setup();
    // A trim corner whose two walls one layer down are both still to lay
    // waits for them: cut ahead of the walls, the bricks would otherwise
    // raise four free-standing columns.
    bool _corner_held(const GridCell& c) const;
    // The trim corners due now are cut from the cobble the bag holds beyond
    // what the plan's cobble cells and the furnace still take: at a work
    // table in reach on the spot, else by a walk to the house's table once
    // the plan's cobble cells are all laid (there every spare cobble is cut
    // at once). True when that walk was started.
    bool _corner_bricks();
    static constexpr double CORNER_WALK_AGAIN = 120.0;
    double _corner_walk_at = -1.0e9;
    // --- the bed's other half (bot_bed_half.cpp)
    // The cells beside the bed across the line from its stand, where the
    // game lays its second half; none without a stand in line.
    std::vector<GridCell> _bed_sides(const PlanProp& bed) const;
    // Whether the game's rule finds a free cell for the second half.
    bool _bed_half_free(const PlanProp& bed) const;
    // With no free cell: a scaffold of its own there is dug out (true, the
    // dig started); set early, the bed waits (false); at the build's end a
    // block that may be taken is dug out (true), one that wants a tool the
    // bag lacks has it made or fetched (true) or, with nothing to make it
    // from, keeps the bed waiting (false), else the bed is given up (false:
    // the next prop is taken).
    bool _bed_half_blocked(const PlanProp& bed, bool early);
    // The plan's bed is still to be set and waits for its other half's cell
    // to be cleared (a tool to be had first): the house is not done yet.
    bool _bed_waits() const;
    // The house's returns that found it done but for a bed waiting so. The
    // tool is tried for on each (a stone in sight, one in a chest, the shore
    // when due); at the last the bed is given up and the rest counts done:
    // a block no tool the bot can get clears held the house undone for good.
    static constexpr int BED_WAITS_MAX = 3;
    int _bed_waited = 0;
    // A solid block in cell c the bot may dig to make room for the bed: no
    // bedrock, no block of the plan, not failed before, and online in no
    // claim of an owner whose things the bot may not use.
    bool _bed_block_takeable(const GridCell& c) const;
    bool _early_bed_off = false;
    int _early_bed_tries = 0;
    static constexpr int EARLY_BED_TRIES = 3;
    bool _lack_material();
    void _use_go();
    // Cells of props and garden beds reached only from a guard's ground,
    // left until then (now, seconds): the errands take the others meanwhile.
    std::unordered_map<GridCell, double> _use_wait;
    static constexpr double USE_WAIT = 60.0;
    bool _use_waits(const GridCell& c) const;
    // The yard table no stand reached yet (trunks and leaves of the site's
    // own cut round its spot): tried again once the cut had a while (now,
    // seconds); a spot still walled after a few minutes is given up as before,
    // or a blocker no cut takes would hold the finished house for good.
    double _table_later = 0.0;
    int _table_later_tries = 0;
    static constexpr int TABLE_LATER_TRIES = 5;
    bool _table_waits() const { return _b.now() < _table_later; }
    std::optional<glm::dvec3> _use_aim(const glm::dvec3& eye) const;
    std::optional<glm::dvec3> _aim_prop_face(const glm::dvec3& eye, const GridCell& t, const GridCell& n) const;
    void _do_use(double delta);
    bool _use_done() const;
    void _use_success();
    void _use_fail(const std::string& reason);

    // --- the survey (bot_survey.cpp)
    SurveyRing _survey;

    void _survey_begin();
    void _do_survey(double delta);
    std::string _survey_role() const;
    void _site_found(const GridCell& site, const SiteEarth& earth);
    // The watch over a site just taken, and the giving way: the site, its
    // plan, earthworks and home file are dropped and the empty record published.
    SiteClaim _claim;
    bool _setting_yard_table() const;
    // The plan's props standing at their cells: those a site given up leaves.
    std::vector<PlacedProp*> _props_standing() const;
    void _give_way();
    // What a pass judges a column by, gathered once a frame.
    struct SurveyCheck {
        std::string role;
        bool shelter = false;
        SiteBlueprint plan;
        std::vector<glm::dvec3> avoid;
        int relax = 0;
        std::vector<BotRadiation::Zone> zones;
        // Guarded wrecks with the reach of their guards' circles.
        std::vector<BotPath::Zone> wrecks;
        BotHouse::BlockReader read;
        BotHouse::TouchTest touch;
        // The pass by a wood the bot walked to: trees standing in a
        // footprint are felled as part of its cut.
        bool fell = false;
    };
    SurveyCheck _survey_check() const;
    // The site centred on the column at `off` from `base`, when the check
    // accepts it; none when the column has no stand or the site is refused.
    std::optional<std::pair<GridCell, SiteEarth>> _survey_column(const SurveyCheck& check, const GridCell& base,
                                                                  std::pair<int, int> off) const;
    // The cell a walk to `goal` ends standing in: the nearest layer to the
    // goal's own with ground under it (a treetop is no place a walk ends).
    GridCell _walk_end(const SurveyCheck& check, const glm::dvec3& goal) const;
    // Whether a pass from `base` would take a site within LOOK_RADIUS columns.
    static constexpr int LOOK_RADIUS = 12;
    bool _site_near(const SurveyCheck& check, const GridCell& base) const;
    // Where to walk after a pass that found no site.
    glm::dvec3 _walk_on_goal(const SurveyCheck& check) const;
    // A home wants wood at hand (bot_survey_wood.cpp): each pass looks for
    // trees first, a site with no wood near is held back while a wood is
    // known, and the pass that found only such sites walks to the wood; at
    // most WOOD_WALKS such walks, then the next site is taken as it comes.
    // A wood within the pass's own reach is walked to by no one: the pass
    // takes a site by it when it has one, else the first it held back;
    // a pass with no site at all walks to a wood whose edge lies beyond its
    // ring before it goes back to a held one, and the pass by the wood
    // walked to that has none goes round to a side of that wood with room
    // once first. A house of logs whose pass sees no wood at all looks
    // over all the ground loaded about it, out to TreeSearch::FAR_R, and
    // walks to a wood there as to one the pass saw; seeing none there
    // either, it holds its site back too and walks on to look again, at
    // most BLIND_WALKS times of the WOOD_WALKS.
    static constexpr int WOOD_WALKS = 3;
    static constexpr int BLIND_WALKS = 2;
    int _wood_walks = 0;
    bool _wood_looked = false;
    // The pass saw no tree and looks over all the ground loaded about it.
    bool _wood_far = false;
    std::optional<glm::dvec3> _wood_goal;
    bool _wood_at_hand = false;
    std::optional<std::pair<int, int>> _survey_held;
    std::optional<std::pair<int, int>> _woodless_off;
    // Of the sites held back, the one with the most trunks near is kept
    // (their count), and a log house wants SiteWood::trees_wanted of them.
    int _woodless_n = -1;
    int _wood_want = SiteWood::TREES;
    // A wood beyond the pass's reach that holds all the trees the house wants.
    std::optional<glm::dvec3> _rich_goal;
    // The site held back when the bot walked to the wood, taken after all
    // when the pass by the wood finds none.
    std::optional<std::pair<GridCell, SiteEarth>> _wood_back;
    // It was held back where no tree was seen at all.
    bool _wood_back_blind = false;
    // The pass by the wood walked to found no site, and the bot went round
    // the wood to another side of it once.
    bool _wood_round = false;
    // Where the walk round the wood of that trunk ends: a point beside it,
    // off this pass's ground, whose own pass the look ahead finds a site
    // on; none when no side of the wood has one.
    std::optional<glm::dvec3> _wood_side(const SurveyCheck& check, const glm::dvec3& trunk) const;
    bool _wood_rule() const;
    // A pass that knows no wood holds its sites back and walks on.
    bool _blind_rule(const SurveyCheck& check) const;
    static constexpr double BLIND_HOP = 2.0 * SurveyRing::RADIUS + 8.0;
    glm::dvec3 _blind_goal(const SurveyCheck& check) const;
    void _wood_begin();
    // One frame of the look; true once it is done.
    bool _wood_look(const SurveyCheck& check);
    // The woods to walk to, judged from the trunks remembered.
    void _wood_goals(const SurveyCheck& check);
    // Where the walk to the wood of that trunk ends, short of the trees.
    glm::dvec3 _wood_edge(const glm::dvec3& trunk) const;
    // The trunks near the site, to judge it by; none when it may be taken
    // as it comes (no wood known and no walk on left).
    std::optional<int> _site_trunks(const SurveyCheck& check, const GridCell& site) const;
    // The log blocks of the role's plan.
    static int _plan_logs(std::string_view role);
    // The pass found sites, none by the known wood: walk there, or take
    // the first of them when the wood is within the pass's reach.
    void _woodless_end(const SurveyCheck& check);
    bool _wood_back_taken(const SurveyCheck& check);

    // --- the starting kit
    BotKit _kit;
    // The props of a site given up ("takeback").
    PropTakeBack _take_back;

    // --- materials (bot_gather.cpp)
    int _stone_want = 0;
    // bed_first: what the bed's corner lacks is fetched before the rest.
    bool _gather_for(const std::vector<GridCell>& missing, bool bed_first = false);
    // While a guard keeps the house's ground: wood, stone and dirt beyond
    // the bag's first blocks, up to what the missing cells need or the bag
    // holds, so the wait for the burn-down is work and not rest.
    bool _gather_more(const std::vector<GridCell>& missing);
    bool _get_material(int block, int n);
    bool _get_wood();
    bool _make_tool(const std::string& work);
    // The tool `_make_tool` makes for the work, -1 when none can be made.
    ItemId _tool_to_make(const std::string& work) const;
    // That tool is made where the bot stands: by hand, or at a station in
    // reach. Anything else is a walk to a station first.
    bool _tool_made_here(const std::string& work) const;
    bool _get_stone(int n);
    // The jackhammer before a long dig, when the bag or the house furnace
    // has its metal: true when a walk to the furnace or the table began.
    bool _pick_step();
    PickRules::Stock _pick_stock() const;
    // The dig ahead is long enough for the jackhammer to pay.
    bool _long_dig() const;
    // The last step toward the jackhammer (with the furnace's progress: none,
    // made, standing) and when: the same step is not taken again for a while
    // (a load the furnace refused, a table not reached).
    int _pick_last = -1;
    double _pick_at = -1000.0;
    // No walk to the shore for a sharp stone before this time.
    double _shore_next = -1.0;
    // The cobble of a sharp stone taken from the house's chest, when it holds
    // it: true when the chest job began.
    bool _stone_from_chest();
    double _chest_stone_next = -1.0;
    // The stair is left for the jackhammer once its ingots are all to hand
    // and the trip has a long dig left; not again soon after, so that a tool
    // that could not be made does not send the bot up and down the stair.
    bool _pick_calls_home();
    double _pick_home_at = -1000.0;
    bool _get_dirt(int n);
    // About `from` (the bot's stand when NO_CELL), nearest first.
    std::vector<GridCell> _surface_cells(const std::function<bool(int)>& test, int r, int n, int below = 0,
                                         const GridCell& from = NO_CELL) const;
    static int _gather_rank(int block);
    // The nearest beach stone within r that is not picked, not given up and
    // in no radiation zone; null without one.
    BeachStone* _beach_stone(double r) const;

    // --- trees and drops (bot_trees.cpp)
    TreeSearch _trees;
    // The search is for apple trees (a hungry bot shakes the apples down by
    // felling one); none starts before _no_apple_until.
    bool _tree_apple = false;
    double _no_apple_until = 0.0;
    // When the last tree fell: a walk home within WOOD_TRIP_GAP of it is the
    // end of a trip for wood, which may take the next tree near it first.
    double _felled_at = -1000.0;
    static constexpr double WOOD_TRIP_GAP = 60.0;
    std::unordered_set<GridCell> _bad_trees;
    GridCell _tree = NO_CELL;
    GridCell _tree_spot = NO_CELL;
    std::vector<GridCell> _clear;
    std::vector<GridCell> _stumps;
    glm::dvec3 _tree_at{0.0};
    // Where the last hop toward a tree seen before began; a hop that got
    // nowhere (no way that side) is not taken again from the same place.
    glm::dvec3 _seen_hop_from{0.0};
    bool _seen_hop = false;
    DropCollector _drops;

    void _tree_begin();
    void _do_seek_tree(double delta);
    void _pick_tree();
    // A stand from which `trunk` can be struck, and the walk to it; false without one.
    bool _go_fell(const GridCell& trunk, const glm::dvec3& me);
    // Out in the wood after a felling with room for more of the logs the
    // house lacks: the next remembered tree near the bot (and not much
    // farther from home), none when the trip is over.
    std::optional<GridCell> _wood_trip_tree() const;
    // How far from the bot that tree may stand; none when the trip is over
    // whatever stands near.
    std::optional<double> _wood_trip_reach() const;
    // The walk to that tree; false when the trip is over.
    bool _wood_trip_next();
    // With no remembered tree that near, the trip looks round where the bot
    // stands before the walk home: the look that found the felled tree kept
    // to 18 m around its own place, and the trees a step beyond it stood
    // unseen while the bot carried four to six logs home 80 to 150 m and
    // came back for the next. One such look for each tree felled.
    bool _trip_look_due() const;
    bool _trip_look_begin();
    bool _trip_look = false;
    double _trip_look_at = -1000.0;
    // A lane to `trunk` through its leaves, and the walk to its start; false
    // without one.
    bool _plan_clear(const GridCell& trunk);
    struct ClearLane {
        GridCell near, start;
        std::vector<GridCell> leaves;
    };
    // The lane `_plan_clear` takes; with `open` only one whose cells no
    // walk keeps out of.
    std::optional<ClearLane> _clear_lane(const GridCell& trunk, bool open) const;
    // Whether `trunk` could be felled, from a stand or through a lane, but
    // for ground a walk keeps out of (a guard's, flames): such a tree waits.
    bool _fell_barred(const GridCell& trunk, const glm::dvec3& me) const;
    // Trees passed over while every way to fell them lay in barred ground,
    // and when each is looked at again.
    std::unordered_map<GridCell, double> _trees_barred;
    // The tree being cut is given up; the next step follows.
    void _give_tree_up();
    void _do_clear(double delta);
    void _do_chop(double delta);
    void _start_collect(const glm::dvec3& centre, double r, bool any, double min_t = 0.0);
    bool _home_has(const GridCell& c) const;
    bool _is_tree(const GridCell& base) const;
    // A trunk remembered from an earlier look that is still worth the walk.
    bool _seen_tree(const GridCell& t) const;
    // Which trunk bases a look counts (an apple look only apple trees).
    std::function<bool(const GridCell&)> _tree_keep(bool apple) const;

    // --- digging and the quarry (bot_dig.cpp)
    std::vector<GridCell> _dig_q;
    std::string _dig_after;
    std::unordered_set<GridCell> _dig_bad;
    // The cut's given-up cells get a few more tries as the ground changes.
    CutRetry _cut_again{60.0, 3};
    int _dig_moves = 0;
    GridCell _dig_moves_cell = NO_CELL;
    // Stands of the current dig that a walk found no way to.
    std::unordered_set<GridCell> _dig_no_way;
    // Cells struck only from a guard's ground, left until then (now, seconds):
    // the work that queued them takes the others meanwhile.
    std::unordered_map<GridCell, double> _dig_wait;
    bool _dig_waits(const GridCell& c) const;
    // A goal near but above the feet gets a few ways out, not endless ones.
    GoalTries _above_ways{2.0, 180.0, 8};
    // The cells of the props about the cell being dug, read as solid by its aim.
    std::unordered_set<GridCell> _dig_props;
    GridCell _dig_props_for = NO_CELL;
    GridCell _dig_cell = NO_CELL;
    std::set<std::pair<int, int>> _quarry_used;
    int _sand_rows = 0;
    GridCell _sand_base = NO_CELL;
    std::vector<GridCell> _sand_found;
    int _no_sand = 0;
    // Empty searches since sand was last found, the house's own resets
    // aside: how far out the next one stands.
    int _sand_far = 0;
    // A round of empty searches rests the errand till then.
    double _sand_again_at = 0.0;
    // The last dirt search about the bot found none (sand or rock all round).
    bool _no_dirt = false;
    // When the fill's block could last not be fetched: till the next try,
    // the floor waits for no fill cell lacking it.
    double _fill_short_at = -1e9;
    int _sand_want = 4;
    glm::dvec3 _sand_spot{0.0};

    void _start_dig(std::vector<GridCell> cells, const std::string& after);
    void _do_dig(double delta);
    // The nearest stand the cell is struck from; `refused_too` also takes
    // stands a walk is refused to (is the cell reached only from there?).
    GridCell _dig_stand(const GridCell& c, bool refused_too = false) const;
    bool _prop_in_line() const;
    void _mark_dig_props(const GridCell& head);
    BotHouse::BlockReader _dig_reader() const;
    void _dig_elsewhere(const GridCell& head);
    bool _water_near(const GridCell& c) const;
    bool _quarry_new(bool deep);
    GridCell _quarry_col(int k) const;
    void _quarry_step();
    bool _home_dig(const GridCell& c) const;
    // The bot's work as the quarry and the furnace judge it.
    OreRules::Work _ore_work() const;
    bool _wants_ore() const;
    // Cobble enough to leave the quarry; a wish for stone met is cleared.
    bool _stone_enough();
    // The ores the stair detours to: all three for a dig for ore, else those
    // the jackhammer's metal is still short of.
    std::vector<int> _ores_sought() const;
    std::vector<GridCell> _ore_tunnel(const GridCell& cur, const std::vector<int>& ores);
    // The cell a column of the stair stands on (the columns dug and the next).
    bool _stair_footing(const GridCell& c) const;
    void _leave_pit();
    // A trip for stone is under way: the quarry open, the bag short of the
    // cobble it is dug for, and the stair nearer than the house.
    bool _stone_trip_open() const;
    // The cobble a house builder leaves its quarry with for the plan in use.
    int _plan_stone_wanted() const;
    // Walks to the furnace that ended out of its reach: after a few in a row
    // the furnace is left alone for SMELT_RETRY seconds, not for good. Taken
    // for good, a few failed walks from down a pit kept the bricks in the
    // furnace and the dirt in the bag for the rest of the day's work, and the
    // house was given up as short of bricks.
    static constexpr int SMELT_FAILS = 3;
    static constexpr double SMELT_RETRY = 120.0;
    int _smelt_fail = 0;
    double _smelt_fail_at = -1000.0;
    bool _smelt_held() const;
    double _furn_wait_from = -1000.0;
    // When the furnace output a refused wait was for is due: an unfinished
    // house is come back to then rather than after the usual while.
    double _furn_due_at = 0.0;
    bool _get_glass(int n);
    int _glass_wanted() const;
    PlacedProp* _furnace() const;
    // Of the furnaces that take panes, the one with room whose queue ends
    // first; `fallback` when none has room.
    PlacedProp* _pane_load_furnace(PlacedProp* fallback) const;
    // The panes of `glass` wanted that go into the furnace `at`, with the
    // others that take panes given their share.
    int _glass_here(const PlacedProp* at, int glass) const;
    bool _wait_furnace(engine::Node* furnace, int out);
    // The wait itself, by the furnace, outside any window.
    bool _wait_by_furnace(engine::Node* furnace, int out);
    // All the house still lacks is windows it can set, and their panes are all smelting.
    bool _panes_on_the_way(const std::vector<GridCell>& missing) const;
    // Windows are all the house still lacks.
    bool _windows_left(const std::vector<GridCell>& missing) const;
    // Blocks the bot lays, fetching included, while one pane smelts (45 s).
    // A stone house's last walls go in at eight to eleven a minute; the
    // lead is taken generous, as the furnace's eight jobs run out while the
    // bot is away at its quarry or its meal.
    static constexpr int LAY_PER_PANE = 8;
    // Log and plank walls laid in a stone wall's time.
    static constexpr int WOOD_PER_STONE = 2;
    // Panes the house lacks, and the walls left would be laid before they
    // could smelt.
    bool _panes_late(const std::vector<GridCell>& missing) const;
    // Panes the house still wants are neither in the bag nor in the
    // furnace, and walls are left to lay while they smelt: load it now.
    bool _glass_ahead(const std::vector<GridCell>& missing) const;
    // Sand and fuel in the bag, and the furnace standing or to be set down
    // from it: a load that needs no errand.
    bool _glass_from_bag(const PlacedProp* furnace) const;
    // No furnace stands yet, and the bag holds its cobble and something it
    // will smelt (sand for panes the house lacks, ore for the jackhammer):
    // set it down now, fuel or none, before the walls take the cobble.
    bool _furnace_ahead(const std::vector<GridCell>& missing);
    // The panes' errand started ahead of the house's end (_glass_ahead),
    // asked for by the house step and between two cells of a build alike.
    bool _panes_ahead(const std::vector<GridCell>& missing);
    // A brick house's furnaces kept smelting while the bot lays what it
    // carries (bot_brick_ahead.cpp): near home, the output of one whose
    // next job would find its box full is taken, and a queue of a job or
    // two is topped up from the bag's dirt and fuel. True when it walks there.
    bool _bricks_ahead();
    static constexpr int BRICK_TOP_UP_JOBS = 2;
    // A brick furnace with no job queued, while the bag lacks a brick job's
    // dirt and holds sand and fuel for panes the house still wants: it takes
    // IDLE_PANES of them, about a dirt trip's time, rather than stand cold.
    bool _panes_while_idle(const PlacedProp* f) const;
    PlacedProp* _idle_for_panes(const std::vector<PlacedProp*>& furnaces) const;
    static constexpr int IDLE_PANES = 2;
    // Seconds before the same furnace is walked to again: one the bot
    // cannot reach, or whose box the server has not yet seen taken, would
    // draw it back at every step. The other furnace may be seen to at once.
    static constexpr double BRICK_AHEAD_GAP = 20.0;
    const PlacedProp* _bricks_ahead_last = nullptr;
    double _bricks_ahead_next = 0.0;
    // Seconds until the first of the brick furnaces stops smelting bricks:
    // its box too full for the next job's bricks, or its queue done.
    // Negative while none smelts bricks.
    double _bricks_stop_in() const;
    // A house left to wait for its bricks is come back to this long before
    // that stop, and not sooner than BRICK_BACK_MIN.
    static constexpr double BRICK_BACK_LEAD = 30.0;
    static constexpr double BRICK_BACK_MIN = 45.0;
    // The same furnace, while its floor waits for wood: the walls leave its
    // cobble in the bag, or they took every load of it before the floor
    // under the furnace could be laid. 0 or FURNACE_COBBLE.
    int _furnace_cobble(const std::vector<GridCell>& missing) const;
    // No furnace stands near home, its place is not given up, and the bag
    // holds sand for panes the house lacks or ore for the jackhammer.
    bool _furnace_wanted(const std::vector<GridCell>& missing) const;
    // One step toward the furnace standing on `place`: a stray block in its
    // cell dug out, its cobble fetched, or the furnace pressed. False, with
    // nothing pressed, while the floor under it (or, `from_stand`, the
    // plan's stand to press it from) is not there yet.
    bool _furnace_down(const PlanProp& place, bool from_stand);
    // The bricks' errand: the house furnace set down first, as early as the
    // bricks are wanted, then the fit-out's loading of it.
    bool _get_brick(int n);
    // A brick house's second furnace, set down on the yard's spot once the
    // house's own stands and the walls still lack more bricks than its
    // queue holds: one furnace turns out four bricks a minute and holds at
    // most ten finished, far short of a brick house within the hour. True
    // when a step toward it began.
    // The furnace standing on the yard's furnace spot, if any.
    PlacedProp* _yard_furnace() const;
    bool _yard_furnace_down();
    PlanProp _yard_furnace_record() const;
    // Whether the yard's furnace is due for panes: late in the house, with
    // more panes still to smelt than the furnaces standing have room for,
    // sand in the bag beyond that room, and a furnace or its spare cobble
    // in the bag. `_pane_furnace_down` takes a step toward it, true when one began.
    bool _pane_furnace_due(int want, int room) const;
    bool _pane_furnace_down(int want, int room);
    // The furnaces that take panes: the house's, and the yard's once the
    // house's bricks are all made or smelting (the house's too waits for
    // that while dirt is to be had, _bricks_hold).
    std::vector<PlacedProp*> _glass_furnaces() const;
    // Panes smelting and done in the house's furnaces.
    struct PaneStock {
        int queued = 0;
        int done = 0;
    };
    PaneStock _panes_in_furnaces() const;
    // The furnace whose next pane is due first, else the house's.
    PlacedProp* _pane_furnace() const;
    static constexpr int YARD_FURNACE_BRICKS = 32;
    // Panes beyond the standing furnaces' room that are worth a second one:
    // three minutes of one furnace's smelting.
    static constexpr int YARD_FURNACE_PANES = 4;

    // --- the far dirt trip (bot_dirt_trip.cpp)
    // With no dirt about the house (a site on sand or rock), a walk out to
    // the nearest dirt within DIRT_FAR_R of it for a furnace queue's load;
    // with none there, a walk out to the next search stand ("dirt"). False
    // when a round of stands found none or the last trips dug nothing,
    // which rests the trip for a while.
    bool _dirt_trip(int n);
    // "dirt": the look about the stand a walk out ended at.
    void _do_dirt();
    // A load of dirt about `first` dug; false when the load is none.
    bool _dirt_dig(const GridCell& first);
    // The blocks of dirt the next trip digs: a load less the bag's dirt.
    int _dirt_load() const;
    // An empty look: the walk out to the next stand, false once a round of
    // them found none.
    bool _dirt_missed();
    // The patch the last trip dug at, walked back to while dirt lies about
    // it; false when none is known or it is dug out.
    bool _dirt_back();
    // A second shovel made before a walk out when the one carried has
    // fewer digs left than the load; true while the making is under way.
    bool _dirt_spare(int load);
    // A brick house's furnaces are kept for its bricks: no panes go into
    // them while bricks are due, unless no dirt is to be had.
    bool _bricks_hold(const PlacedProp* furnace) const;
    bool _dirt_none = false;
    double _dirt_far_again = -1000.0;
    int _dirt_want = 0;
    // The searches and trips about this site.
    struct DirtRound {
        // The search stand last walked out to (the next is farther on), and
        // the empty looks of this round.
        int far = 0;
        int looks = 0;
        // The stand a walk out is on its way to, until it arrives there; a
        // walk broken off (the night, a meal) goes back to it, a few times.
        std::optional<glm::dvec3> out_to;
        int resumed = 0;
        // The blocks dug when the last trip began (-1: none pending), and
        // the trips in a row that came back without a block dug.
        int dug_at = -1;
        int fails = 0;
        // The cells the last trip was sent to dig first.
        std::vector<GridCell> tried;
        // The dirt the last trip dug at, and whether a trip's load is being
        // dug out there (the blocks dug when its last dig began, and the
        // digs in a row that dug none).
        GridCell patch = NO_CELL;
        bool out = false;
        int more_at = -1;
        int stalls = 0;
        double spare_again = -1000.0;
    };
    DirtRound _dirt_round;
    int _cobble_keep = 0;
    // Free jobs' room at which a furnace still smelting panes is topped up.
    static constexpr int TOP_UP_ROOM = 4;
    static constexpr int FURNACE_COBBLE = 8;
    // Errands the early glass started since a pane was last queued: a furnace
    // that takes no sand would otherwise draw the bot from the walls for ever.
    static constexpr int AHEAD_STARTS_MAX = 8;
    int _ahead_starts = 0;
    void _do_smelt(double delta);
    bool _get_sand(int n);
    // Sand another bot of this server and planet found, far enough off to
    // be worth the walk (online only).
    std::optional<glm::dvec3> _shared_sand() const;
    void _sand_begin();
    void _do_sand(double delta);
    void _pick_sand();
    // An empty search: counted, and the bot walks out to the next one's stand.
    void _sand_missed();
    // The `far`-th stand on the search rings about the house (or the bot,
    // without a site), passing over the stands a walk for `after` is barred
    // from; `far` is moved on past those taken or passed.
    glm::dvec3 _search_stand(int& far, const std::string& after) const;

    // --- out of the quarry or a pit when a walk finds no path (bot_pit.cpp)
    static constexpr int ESCAPES_MAX = 7;
    struct Resume {
        glm::dvec3 goal{0.0};
        std::string after;
        double r = 0.0;
    };
    // The walk a quarry detour cut off, taken up again at the stair's top.
    std::optional<Resume> _resume;
    // The goal of the walk last taken up again there, until a walk arrives
    // at its goal: that walk gets no second detour.
    std::optional<glm::dvec3> _resumed;
    // Pit escapes since the walk last arrived; the bot clears it on arrival.
    int _escapes = 0;
    // The bot stands, or a cell lies, down in its quarry: a few layers below
    // the top and beside a column dug so far.
    bool _in_quarry() const;
    bool _in_quarry_at(const GridCell& st) const;
    void _do_resume();
    void _escape_pit();
    // Where no step may be cut (the server refuses every dig in the landing
    // square): the highest standing cell the bot can walk to on the pit's
    // floor within PIT_WALK blocks, NO_CELL when none is higher than `st` or
    // the floor leads out of that box (then it is no pit).
    static constexpr int PIT_WALK = 24;
    GridCell _pit_high_point(const GridCell& st) const;
    // The floor walked from `st` within PIT_WALK blocks: the nearest cell
    // other than `st` where `good` holds (NO_CELL when none, or none is
    // asked), the highest cell, and whether the floor leads out of that box.
    struct PitFloor {
        GridCell good = NO_CELL, high = NO_CELL;
        bool open = false;
    };
    // `walked`, when given, gets every cell of the floor walked.
    PitFloor _pit_floor(const GridCell& st, const std::function<bool(const GridCell&)>& good,
                        std::unordered_set<GridCell>* walked = nullptr) const;
    // A cell of the pit's floor a body stays in: a dry stand, or the top of
    // a pool, where a swimming body floats.
    bool _pit_stand(const GridCell& c) const;
    // Blocks of its own house a way out was cut through, and the floor the
    // bot was shut in on then: they are not laid again while it stands
    // there, or the build shut it in once more at once. GAP_FOR at most.
    static constexpr double GAP_FOR = 600.0;
    std::vector<GridCell> _gap;
    std::unordered_set<GridCell> _gap_floor;
    double _gap_t = 0.0;
    // `held`: the cut is for a body held fast there (`_held_at`), whose floor
    // the path finder sees open: `_held_floor` counts as the floor.
    void _keep_gap(const GridCell& st, const std::vector<GridCell>& cells, bool held);
    bool _gap_held(const GridCell& c) const;
    // The stands a gap cut for a body held fast at `st` is kept from: those
    // about the hold, and every cell of the own house's columns.
    std::unordered_set<GridCell> _held_floor(const GridCell& st) const;
    // The step cut out of the pit from `st`: the cells of the best side the
    // dig takes (`best`) and of the best one the bag has the tools for
    // (`ready`); both empty when no side can be cut.
    struct PitStep {
        std::vector<GridCell> best, ready;
    };
    PitStep _pit_step(const GridCell& st) const;
    // Where no step is cut and nothing carried makes a pillar: dry cells
    // beside the feet dug for the blocks to climb on. False when none.
    // `wet`: the walls are out for water; else for want of a tool, and
    // only the cells beside are taken, never the one underfoot.
    bool _pit_dig_blocks(const GridCell& st, bool wet);
    // The first block kind among `cells` that no tool in the bag digs, "" when all can be dug.
    std::string_view _lacking_kind(const std::vector<GridCell>& cells) const;
    // Walls that want a tool made at a work table, none in reach: a table
    // set down beside the feet, when the bag makes both it and the tool.
    // False, with nothing started, otherwise.
    bool _pit_table(const GridCell& st, std::string_view lacking);
    // A work table set down beside `st` under `tag` for `item` made at it,
    // `why` logged with the item's name; false, with nothing started, when
    // the bag cannot pay for both or no cell beside takes the table.
    bool _table_beside(const GridCell& st, ItemId item, const char* tag, const char* why);
    // The cell beside `st` the table goes in, turned from the goal and out
    // of the house's cells; NO_CELL when none.
    GridCell _pit_table_cell(const GridCell& st) const;
    // The pillar out of the pit from `st`: its blocks, 0 when none can be
    // raised there (no room, no rim in reach, a step up already out), and
    // whether the bag holds them.
    struct PitClimb {
        int k = 0;
        bool carried = false;
        // A side has a standing cell one step up.
        bool step_up = false;
    };
    PitClimb _pit_climb(const GridCell& st) const;
    // A standing cell `n` beside `st` with no step out of it but back into
    // st's column: a step cut into the pit's wall.
    bool _pit_niche(const GridCell& n, const GridCell& st) const;
    // Whether the `k` cells from `st` up are all cells the own house's plan or
    // the fill under it lays a block in.
    bool _own_house_fills(const GridCell& st, int k) const;
    // The cell a pillar out rises from: `st` or a floor cell beside it, with
    // its climb; NO_CELL and no climb when none.
    std::pair<GridCell, PitClimb> _pit_base(const GridCell& st) const;
    // The block a pit pillar of `k` is raised from, -1 when none is carried.
    int _pit_material(int k) const;
    // Floor spots walked to lately, how often since when: not walked to
    // more than PIT_WALKS_MAX times within PIT_WALKED_FOR, or two spots
    // would send the bot to and fro for ever.
    static constexpr double PIT_WALKED_FOR = 300.0;
    static constexpr int PIT_WALKS_MAX = 3;
    struct PitWalked {
        int n = 0;
        double t = 0.0;
    };
    std::unordered_map<GridCell, PitWalked> _pit_walked;
    // The floor spot the walk in hand goes to, NO_CELL when none.
    GridCell _pit_spot = NO_CELL;
    // The last search's start, time and answer: a walk that keeps failing
    // from one cell asks every few frames, and the answer stands a while.
    static constexpr double PIT_RECHECK = 30.0;
    GridCell _pit_from = NO_CELL, _pit_high = NO_CELL;
    bool _pit_open = false;
    double _pit_t = -1.0e9;
    bool _digs_refused(const GridCell& c) const;
    // Steps cut in a row from about one place with no height gained: the
    // stand of the first and how many. A step dug away each time (sand
    // falling in, say) sends the bot round for ever.
    static constexpr int PIT_CUTS_MAX = 3;
    GridCell _pit_cut_from = NO_CELL;
    int _pit_cuts = 0;
    // One heading for the whole way out of one pit. A hungry bot's walks go
    // to food and to fresh ground in every direction, and a step cut toward
    // each goal in turn left a stair of one step on every wall. The goal of
    // the first failed walk stands while escapes keep coming within
    // PIT_WAY_FOR of each other and within PIT_WALK columns of that first
    // stand.
    static constexpr double PIT_WAY_FOR = 120.0;
    struct PitWay {
        glm::dvec3 goal{0.0};
        GridCell from = NO_CELL;
        double t = 0.0;
    };
    std::optional<PitWay> _pit_way;
    // The point the steps and pillars of the pit's way out lead toward.
    glm::dvec3 _pit_goal() const;
    void _keep_pit_way(const GridCell& st);
    // The way out that digs nothing, where no step can be cut: a pillar of
    // carried blocks under its own feet, up to the lowest rim a step up
    // away. False when none can be raised from `st`.
    static constexpr int PIT_PILLAR_MAX = 8;
    // `blocks` above 0: that many, with no look at the sides.
    bool _pit_pillar(const GridCell& st, int blocks = 0);
    // The last way out of a pit whose rim stands higher than any pillar
    // reaches and whose walls let no step be cut: as high a pillar as the
    // bag and the room over the feet allow, and the way out is looked for
    // again from its top. False when not even one block goes up.
    bool _pit_pillar_up(const GridCell& st);
    // How many layers below its step the bot stands in a column of its own
    // stair whose floor is gone (0 elsewhere, or deeper than a drop).
    static constexpr int STAIR_GAP_MAX = 3;
    int _stair_gap(const GridCell& st) const;
    // The floor cell in the nearest such gap of the stair within
    // STAIR_GAP_NEAR columns of `st` and a drop of its layer, NO_CELL when
    // none (or each was walked to too often).
    static constexpr int STAIR_GAP_NEAR = 6;
    GridCell _stair_gap_near(const GridCell& st) const;
    // Stands a pit pillar failed from, with the time it failed: not tried
    // there again for PIT_PILLAR_BAD_FOR. Given up for good, a cause that
    // passed (the blocks ran out, and more were picked up since) shut the
    // only way out of a shaft, and the bot rested at its bottom until it
    // starved.
    static constexpr double PIT_PILLAR_BAD_FOR = 90.0;
    std::unordered_map<GridCell, double> _pit_pillar_bad;
    bool _pit_pillar_given_up(const GridCell& c) const;

    // --- off a ledge no walking step goes down (bot_ledge.cpp)
    // A top whose every side drops deeper than a step goes down is no pit:
    // nothing is cut or raised there, the bot jumps off where the fall costs
    // little health and lands nearer the goal, and walks on from below.
    static constexpr int HOP_DEEPEST = 12;
    static constexpr double HOP_HURT_MAX = 8.0;
    static constexpr double HOP_HEALTH_LEFT = FallRule::HEALTH_LEFT;
    static constexpr double HOP_TIME = 8.0;
    struct Hop {
        GridCell from = NO_CELL, to = NO_CELL;
        Resume walk;
        double t = 0.0;
        bool up = false;  // the body has stood at the edge's level
    };
    std::optional<Hop> _hop;
    // The layers `c` stands above the own big house's floor, where its
    // column lies in the house; none outside it (or without a big house).
    std::optional<int> _own_house_height(const GridCell& c) const;
    // Landings a jump failed to reach: not jumped for again.
    std::unordered_set<GridCell> _hop_bad;
    // Edges jumped off, with the goal of the walk each jump was for: back on
    // such a floor for the same goal a while later, the jump only led round.
    static constexpr double HOP_AGAIN = 180.0;
    static constexpr double HOP_SAME_GOAL = 2.0;
    struct Hopped {
        GridCell from = NO_CELL;
        glm::dvec3 goal{0.0};
        double t = 0.0;
    };
    std::vector<Hopped> _hopped;
    // The health a fall of `layers` takes.
    double _fall_hurt(int layers) const;
    bool _hop_down(const GridCell& st);
    // `st` lies on a floor of a few cells that no step leads off: a top, or
    // the floor of a shaft.
    bool _shut_in(const GridCell& st) const;
    void _do_hop(double delta);

    // --- scaffolds (bot_scaffold.cpp)
    struct Pillar {
        GridCell base = NO_CELL;
        int k = 1, n = 0;
        double t = 0.0;
        GridCell target = NO_CELL;
        bool jumped = false;
        double landed_t = 0.0;
        // The block was asked for on this jump; jumps whose block never came.
        bool asked = false;
        int unset = 0;
        // The block it is raised from, held to the last one.
        int material = -1;
        // A way out of a pit: the walk taken up again from its top; such a
        // pillar is left standing, not recorded as a scaffold.
        std::optional<Resume> walk;
    };
    std::optional<Pillar> _pillar;
    std::unordered_set<GridCell> _pillar_bad;
    bool _try_pillar(const GridCell& target);
    // A gable end's roof cell out of every reach, shut in from the attic by
    // the roof cells beside it: those between it and a stand under the ridge
    // are dug out, so the end is laid from the attic and they after it. Once
    // per end cell, and only with the planks for all of them in the bag.
    // At the end over the hatch the stand is the top stair, in a jump, and
    // the cells across its sight line come out. True when the dig is under way.
    bool _open_roof_beside(const GridCell& t);
    // The laid roof cells between the top stair's eye in a jump and the top
    // of the gable wall under `end`, nearest the stair first.
    std::vector<GridCell> _roof_across_stair_sight(const PlanOffset& end) const;
    // The end cells opened for, each with the times: a meal or a night that
    // breaks off the dig leaves the roof shut, and the end is opened again.
    std::unordered_map<GridCell, int> _roof_opened;
    // The roof cells taken out for an end, each with its end: they wait for
    // it, or the first laid back would shut the sight again.
    std::unordered_map<GridCell, GridCell> _roof_sight;
    // Down on land two layers or more below the house's own ground (a site
    // banked up over the land round it) with no walk up to the door: a step
    // of carried blocks against the bank, left standing, where the bank's
    // top leads to the door. False when the door is walked to, or no such
    // step can go up.
    bool _bank_step();
    // Bases ruled out (no walk to them, or none on from their top to the
    // door) since the bot last stood elsewhere.
    std::unordered_set<GridCell> _bank_bad;
    GridCell _bank_from = NO_CELL;
    void _do_pillar(double delta);
    bool _scaffold_cleanup();
    bool _keep_free(const GridCell& s) const;
    // The first pillar material carried `at_least` times beyond `cobble_kept`
    // for cobble, -1 when none. A way out of a pit takes the whole bag.
    int _pillar_block(int at_least = 2, int cobble_kept = 0) const;
    // A house scaffold's block: a pillar material, else a plan block of a
    // kind that holds, carried `at_least` times beyond what the plan's
    // missing cells still want (and cobble beyond what the bag keeps back);
    // -1 when none.
    int _scaffold_block(int at_least = 2) const;
    // Targets for which blocks to raise a scaffold from were fetched once:
    // a fetch that brought none is not started again and again. A mark
    // lives while its target is still to lay: it goes when the block stands,
    // when the target is given up, and with the plan.
    std::unordered_set<GridCell> _pillar_fetched;

    // --- protected zones: the houses of this bot and of the others
    BotZones _zones;
    bool _protected(const GridCell& c) const { return _zones.protects(_b, _site, _shelters, c); }
    // A cell no way out of a pit may dig: in another's zone or a shelter's.
    // The bot's own ground is its own to cut a way out of, as a player's is.
    // Its own house's blocks only while the floor it stands on is closed
    // all round (`_walls_open`, set by each escape): a walk that failed for
    // a moment inside the house, its door open, cuts no wall.
    bool _escape_barred(const GridCell& c) const {
        if (_zones.protects_others(_b, _site, _shelters, c)) return true;
        return !_walls_open && _protected(c) && _home_has(c);
    }
    bool _walls_open = false;
    // Walks held fast on their way, one after another, from about one spot
    // of the bot's own house: the way the path finder sees out of there is
    // not one the body can take (a doorway it keeps walking into), so the
    // floor counts as closed all round and the way out is cut through the
    // house's own wall, not planned over that floor once more (a hop off a
    // ledge out there included).
    struct Held {
        GridCell at = NO_CELL;
        double t = 0.0;
        int n = 0;
    };
    static constexpr int HELD_NEAR = 2;
    static constexpr double HELD_FOR = 600.0;
    static constexpr int HELD_TIMES = 2;
    Held _held;
    // The last hold was within HELD_NEAR columns of `st` and HELD_FOR seconds.
    bool _held_near(const GridCell& st) const;
    // HELD_TIMES holds or more, the last of them near `st`.
    bool _held_at(const GridCell& st) const;
    // What cutting `c` costs a way out, over the one cell it is: a block of
    // its own house counts as PLAN_CELL_COST more, so that a way through
    // bare ground wins over a way through its walls, which then have to be
    // laid again.
    static constexpr double PLAN_CELL_COST = 1.0;
    double _escape_cost(const GridCell& c) const { return _protected(c) && _home_has(c) ? PLAN_CELL_COST : 0.0; }

    // Shared helpers.
    glm::dvec3 _eye_at(const GridCell& stand) const;
    std::string _cell_text(const GridCell& c) const;
    std::string _title() const;

private:
    Bot& _b;
};
