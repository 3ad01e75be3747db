/*
 * Draws houses in site-local offsets and turns them into world cells. blueprint is the single
 * source: it picks the shelter or a big house styled by role, then adds the role's own ground.
 * world_plan shifts that drawing onto a site, while ground_cells, strict_cells and site_blueprint
 * reduce it to the columns a site has to offer. These callers draw the blueprint afresh from
 * constant tables, so a change to the drawing reaches building and site choice together.
 */
#include "bot/bot_plans.h"

#include <algorithm>
#include <cstdlib>

#include "bot/bot_options.h"
#include "planet/vox.h"

namespace {

using Cells = std::vector<PlanOffset>;

// The first row doubles as the fallback for unknown roles, so its place matters. A row without a
// gable must name a roof block, because big_house lays that value as the ceiling; gabled rows
// leave it -1 and get planks.
constexpr BotPlans::Style STYLES[] = {
    {"builder", Vox::BRICK, Vox::LOG, true, -1},
    {"warrior", Vox::STONE_BRICK, -1, false, Vox::STONE_BRICK},
    {"miner", Vox::STONE_BRICK, Vox::COBBLE, false, Vox::COBBLE},
    {"farmer", Vox::LOG, -1, true, -1},
    {"friend", Vox::LOG, Vox::STONE_BRICK, true, -1},
    {"explorer", Vox::STONE_BRICK, Vox::LOG, false, Vox::STONE_BRICK},
    {"raider", Vox::BRICK, Vox::COBBLE, false, Vox::BRICK},
};

// A prop row of the big house: late ones are set by the fit-out, the rest while building.
struct PropRow {
    std::string_view tag;
    ItemId item;
    PlanOffset at;
    // Left empty, this becomes NO_CELL in world_plan, whereas an empty mount stays an empty
    // optional.
    std::optional<PlanOffset> stand;
    bool late;
    std::optional<PlanOffset> mount;
};

// Rows are copied in this order into the plan. Offsets must agree with the walls big_house leaves
// open: the doors at (6, 2) and (6, 6) fill the partition's gaps, and the lamps at b 7 mount on
// the back wall, b 8, in columns 2 and 3, which have no window.
const PropRow BIG_PROPS[] = {
    {"door", ItemIds::DOOR, {3, 0, 1}, PlanOffset{3, -1, 1}, false, {}},
    {"furnace", Vox::FURNACE, {1, 7, 1}, PlanOffset{2, 6, 1}, false, {}},
    {"chest", ItemIds::CHEST, {1, 1, 1}, PlanOffset{2, 1, 1}, false, {}},
    {"door_bed", ItemIds::DOOR, {6, 2, 1}, PlanOffset{5, 2, 1}, false, {}},
    {"door_store", ItemIds::DOOR, {6, 6, 1}, PlanOffset{5, 6, 1}, false, {}},
    {"bed", ItemIds::BED, {9, 1, 1}, PlanOffset{8, 1, 1}, false, {}},
    {"store", ItemIds::CHEST, {9, 5, 1}, PlanOffset{8, 5, 1}, false, {}},
    {"stove", ItemIds::STOVE, {2, 7, 1}, PlanOffset{2, 6, 1}, true, {}},
    {"controller", ItemIds::CONTROLLER, {3, 7, 1}, PlanOffset{3, 6, 1}, true, {}},
    {"battery", ItemIds::BATTERY, {4, 7, 1}, PlanOffset{4, 6, 1}, true, {}},
    {"socket", ItemIds::SOCKET, {5, 7, 1}, PlanOffset{5, 6, 1}, true, {}},
    {"cutter", Vox::CUTTER, {4, 6, 1}, PlanOffset{3, 5, 1}, true, {}},
    {"lamp1", ItemIds::ELECTRIC_LAMP, {2, 7, 3}, {}, true, PlanOffset{2, 8, 3}},
    {"lamp2", ItemIds::ELECTRIC_LAMP, {3, 7, 3}, {}, true, PlanOffset{3, 8, 3}},
    {"wire_lamp", ItemIds::COPPER_WIRE, {2, 7, 2}, {}, true, PlanOffset{2, 8, 2}},
    {"turbine", ItemIds::WIND_TURBINE, {4, 10, 0}, {}, true, {}},
    {"wire_turbine", ItemIds::COPPER_WIRE, {4, 9, 0}, {}, true, {}},
    {"turbine2", ItemIds::WIND_TURBINE, {3, 10, 0}, {}, true, {}},
    {"turbine3", ItemIds::WIND_TURBINE, {5, 10, 0}, {}, true, {}},
    {"safe", ItemIds::SAFE, {9, 7, 1}, PlanOffset{8, 7, 1}, true, {}},
};

// Roles that keep nothing worth a safe.
constexpr std::string_view NO_SAFE[] = {"friend", "farmer", "explorer"};

// Columns claimed outside the walls: the turbines and their wire behind the house, and the
// approach before the porch. ground_cells does not read props, so a prop standing outside needs
// its column listed here or covered by a block. Only a and b count there; h is dropped.
constexpr PlanOffset BIG_EXTRA[] = {{3, 9, 0},  {4, 9, 0},  {5, 9, 0},  {4, 10, 0}, {3, 10, 0},  {5, 10, 0},
                                    {2, 10, 0}, {6, 10, 0}, {2, -3, 0}, {3, -3, 0}, {4, -3, 0}, {3, -4, 0}};

// The outline of a w × d rectangle, clockwise from (0, 0) along b = 0.
std::vector<std::pair<int, int>> ring(int w, int d) {
    // Each run starts one past the last corner, so no corner repeats: 11 × 9 gives 11 + 8 + 10 + 7
    // = 36 cells. Both sides must be at least 2, or the way back would repeat the first cells.
    std::vector<std::pair<int, int>> out;
    for (int a = 0; a < w; ++a) out.push_back({a, 0});
    for (int b = 1; b < d; ++b) out.push_back({w - 1, b});
    for (int a = w - 2; a >= 0; --a) out.push_back({a, d - 1});
    for (int b = d - 2; b >= 1; --b) out.push_back({0, b});
    return out;
}

bool is_corner(int a, int b, int w, int d) { return (a == 0 || a == w - 1) && (b == 0 || b == d - 1); }

// An inward spiral over a rectangle: each cell once, outer rings first, so
// every new cell leans on one already laid.
std::vector<std::pair<int, int>> slab(int a0, int a1, int b0, int b1) {
    std::vector<std::pair<int, int>> out;
    while (a0 <= a1 && b0 <= b1) {
        for (int a = a0; a <= a1; ++a) out.push_back({a, b0});
        for (int b = b0 + 1; b <= b1; ++b) out.push_back({a1, b});
        // A ring one row deep is finished by the first run. For (1..9, 1..7) the last ring is a
        // 4..6 at b 4, and going back would lay 5 and 4 twice; the next test does the same for a
        // ring one column wide.
        if (b1 > b0)
            for (int a = a1 - 1; a >= a0; --a) out.push_back({a, b1});
        if (a1 > a0)
            for (int b = b1 - 1; b >= b0 + 1; --b) out.push_back({a0, b});
        ++a0;
        --a1;
        ++b0;
        --b1;
    }
    return out;
}

template <size_t N>
bool listed(const std::pair<int, int> (&cols)[N], int a, int b) {
    for (const auto& [x, z] : cols)
        if (x == a && z == b) return true;
    return false;
}

HouseBlueprint big_house(std::string_view role) {
    const BotPlans::Style& st = BotPlans::style(role);
    const int W = st.wall, C = st.corner >= 0 ? st.corner : st.wall;
    const int w = BotPlans::BIG_W, d = BotPlans::BIG_D;
    HouseBlueprint bp;
    bp.role = std::string(role);
    bp.w = w;
    bp.d = d;
    // One more than the top layer: the ridge lies at 8, a flat roof at 5.
    bp.height = st.gable ? 9 : 6;
    bp.door = PlanOffset{BotPlans::DOOR_A, 0, 1};
    bp.yard = true;
    bp.big = true;
    auto put = [&bp](int a, int b, int h, int block, int phase = 1) { bp.blocks.push_back({{a, b, h}, block, phase}); };
    const auto outline = ring(w, d);
    // Outline and slab together cover the 11 × 9 floor without overlap, 36 + 63 = 99 cells.
    for (const auto& [a, b] : outline) put(a, b, 0, Vox::COBBLE);
    for (const auto& [a, b] : slab(1, 9, 1, 7)) put(a, b, 0, Vox::PLANKS);
    for (int b : {-1, -2})
        for (int a = 2; a <= 4; ++a) put(a, b, 0, Vox::COBBLE);
    for (int h = 1; h <= 5; ++h) {
        for (const auto& [a, b] : outline) {
            // Leaves the doorway open two cells high; from layer 3 up the wall closes over it.
            if (a == BotPlans::DOOR_A && b == 0 && h <= 2) continue;
            if (h >= 2 && h <= 4 && listed(BotPlans::WIN_COLS, a, b)) put(a, b, h, Vox::GLASS);
            else if (is_corner(a, b, w, d)) put(a, b, h, C);
            else put(a, b, h, W);
        }
        // Fills the column under a step as well: the step at h 4 gets planks in layers 1 to 4, the
        // one at h 1 only in layer 1.
        for (const PlanOffset& step : BotPlans::STAIRS)
            if (step.h >= h) put(step.a, step.b, h, Vox::PLANKS);
        if (h <= 4) {
            // The partition keeps two doorways, at b 2 and b 6. The cross wall at PART_B lies
            // between them, so the two rooms behind it have a door each.
            for (int b = 1; b <= 7; ++b)
                if (!(h <= 2 && (b == 2 || b == 6))) put(BotPlans::PART_A, b, h, W);
            for (int a = 7; a <= 9; ++a) put(a, BotPlans::PART_B, h, W);
        }
    }
    const int ceiling = st.gable ? int(Vox::PLANKS) : st.roof;
    // The hatch columns are the stair columns, left open so the stairs lead through the ceiling.
    for (const auto& [a, b] : slab(1, 9, 1, 7))
        if (!listed(BotPlans::HATCH, a, b)) put(a, b, BotPlans::BIG_H_CEILING, ceiling);
    if (st.gable) {
        // Fills the end walls between the ceiling layer and the sloping roof: nothing at b 0,
        // where the roof is at 6, and layers 6 and 7 at b 4, where it is at 8.
        for (int a : {0, w - 1})
            for (int b = 0; b < d; ++b)
                for (int h = 6; h < BotPlans::GABLE[b]; ++h) put(a, b, h, W, 2);
        // Of the ridge row, the nine cells between the end walls get phase 3; its two end cells
        // stay in phase 2 with the other rows.
        for (int b : BotPlans::GABLE_ORDER)
            for (int a = 0; a < w; ++a) put(a, b, BotPlans::GABLE[b], Vox::PLANKS, b == 4 && a >= 1 && a <= 9 ? 3 : 2);
    }
    // The porch posts come before the canopy in the list, so they stand when it is laid.
    for (int h = 1; h <= 3; ++h) {
        put(2, -2, h, Vox::LOG, 2);
        put(4, -2, h, Vox::LOG, 2);
    }
    for (int b : {-1, -2})
        for (int a = 2; a <= 4; ++a) put(a, b, 4, Vox::PLANKS, 2);
    for (const PlanOffset& e : BIG_EXTRA) bp.extra.push_back(e);
    // The role's own text is tested, not the style it fell back to, so an unknown role gets a
    // safe.
    const bool safe = std::find(std::begin(NO_SAFE), std::end(NO_SAFE), role) == std::end(NO_SAFE);
    for (const PropRow& r : BIG_PROPS) {
        if (r.tag == "safe" && !safe) continue;
        bp.props.push_back({r.item, r.at, r.stand, std::string(r.tag), r.late, r.mount});
    }
    return bp;
}

// Four corner posts two high under a 3 × 3 plank roof, 17 blocks in all. Door, yard, props and
// tilled ground stay empty, and the functions below skip them on that account.
HouseBlueprint shelter() {
    HouseBlueprint bp;
    bp.role = "shelter";
    bp.w = 3;
    bp.d = 3;
    bp.height = 3;
    for (int h = 0; h <= 1; ++h)
        for (const auto& [a, b] : {std::pair{0, 0}, {2, 0}, {2, 2}, {0, 2}}) bp.blocks.push_back({{a, b, h}, Vox::LOG, 1});
    for (const auto& [a, b] : slab(0, 2, 0, 2)) bp.blocks.push_back({{a, b, 2}, Vox::PLANKS, 1});
    return bp;
}

}  // namespace

const BotPlans::Style& BotPlans::style(std::string_view role) {
    // The reference points into the constant table, so it stays valid. Text without a row gets the
    // first style.
    for (const Style& s : STYLES)
        if (s.role == role) return s;
    return STYLES[0];
}

std::string_view BotPlans::title(std::string_view role) { return BotSetup::title(role); }

HouseBlueprint BotPlans::blueprint(std::string_view role) {
    if (role == "shelter") return shelter();
    HouseBlueprint bp = big_house(role);
    // Tilled cells lie at h -1, one layer under the floor. The farmer has 12 of them at a 12 to
    // 14; other big houses get 8 on the opposite side, at a -5 and -4.
    if (role == "farmer") {
        for (int b = 0; b <= 3; ++b)
            for (int a = 12; a <= 14; ++a) bp.till.push_back({a, b, -1});
    } else if (role == "friend") {
        // Stands on the porch beside the door; a bot using it stands in the same cell as for the
        // door.
        bp.props.push_back({ItemIds::CHEST, {4, -1, 1}, PlanOffset{3, -1, 1}, "public", false, {}});
    } else if (role == "explorer") {
        // A 6 × 6 cobble floor appended after the house blocks, with the pad cell one layer above
        // it. As blocks, these columns reach ground_cells without being listed in extra.
        for (int b = -1; b <= 4; ++b)
            for (int a = 14; a <= 19; ++a) bp.blocks.push_back({{a, b, 0}, Vox::COBBLE, 1});
        bp.pad = PlanOffset{16, 1, 1};
    }
    if (role != "farmer")
        for (int b = 0; b <= 3; ++b)
            for (int a = -5; a <= -4; ++a) bp.till.push_back({a, b, -1});
    return bp;
}

HousePlan BotPlans::world_plan(std::string_view role, const GridCell& site) {
    const HouseBlueprint bp = blueprint(role);
    HousePlan plan;
    plan.role = bp.role;
    plan.site = site;
    plan.w = bp.w;
    plan.d = bp.d;
    plan.yard = bp.yard;
    plan.big = bp.big;
    if (bp.pad) plan.pad = cell(site, *bp.pad);
    for (const BlueprintBlock& e : bp.blocks) plan.blocks.push_back({cell(site, e.at), e.block, e.phase});
    // The cell one step in front of the door: with the site at i 100, j 50, y 30, a door at (3, 0,
    // 1) gives i 103, j 49, y 31.
    if (bp.door) plan.door_out = cell(site, bp.door->a, bp.door->b - 1, bp.door->h);
    // The yard table belongs to no blueprint; it is added here, ahead of the other props.
    if (bp.yard) plan.props.push_back({Vox::TABLE, cell(site, YARD_TABLE), cell(site, -1, 1, 0), "table", false, {}});
    for (const BlueprintProp& p : bp.props) {
        PlanProp row{p.item, cell(site, p.at), p.stand ? cell(site, *p.stand) : NO_CELL, p.tag, p.late, {}};
        if (p.mount) row.mount = cell(site, *p.mount);
        plan.props.push_back(std::move(row));
    }
    for (const PlanOffset& t : bp.till) plan.till.push_back(cell(site, t));
    return plan;
}

std::vector<PlanOffset> BotPlans::roof_outside(const PlanOffset& o) {
    constexpr int RIDGE = BIG_D / 2;
    // The bounds on b are tested before GABLE is indexed, and GABLE needs one entry for each of
    // the BIG_D rows. The role is not asked, so callers must know the house has a gable.
    if (o.a < 0 || o.a >= BIG_W || o.b < 0 || o.b >= BIG_D || o.h != GABLE[o.b]) return {};
    std::vector<PlanOffset> out;
    // A neighbour counts only if it is farther from the ridge. From (5, 4, 8) come (5, 3, 7) and
    // (5, 5, 7); from (5, 2, 7) only (5, 1, 6); from an eaves row nothing.
    for (int b : {o.b - 1, o.b + 1})
        if (b >= 0 && b < BIG_D && std::abs(b - RIDGE) > std::abs(o.b - RIDGE)) out.push_back({o.a, b, GABLE[b]});
    return out;
}

std::vector<std::pair<int, int>> BotPlans::ground_cells(std::string_view role) {
    const HouseBlueprint bp = blueprint(role);
    std::vector<std::pair<int, int>> out;
    // Drops repeats while keeping first-seen order; wall blocks alone name the same column once
    // per layer.
    auto add = [&out](int a, int b) {
        if (std::find(out.begin(), out.end(), std::pair{a, b}) == out.end()) out.push_back({a, b});
    };
    for (int b = 0; b < bp.d; ++b)
        for (int a = 0; a < bp.w; ++a) add(a, b);
    for (const BlueprintBlock& e : bp.blocks) add(e.at.a, e.at.b);
    for (const PlanOffset& e : bp.extra) add(e.a, e.b);
    for (const PlanOffset& t : bp.till) add(t.a, t.b);
    if (bp.yard)
        for (const auto& [a, b] : {std::pair{-2, 1}, {-2, 3}, {-1, 1}, {-1, 3}}) add(a, b);
    if (bp.door) add(bp.door->a, -1);
    return out;
}

// The yard's four columns and the one before the door, which ground_cells also claims. The shelter
// has neither yard nor door, so its list is empty.
std::vector<std::pair<int, int>> BotPlans::strict_cells(std::string_view role) {
    const HouseBlueprint bp = blueprint(role);
    std::vector<std::pair<int, int>> out;
    if (bp.yard)
        for (const auto& c : {std::pair{-2, 1}, {-1, 1}, {-2, 3}, {-1, 3}}) out.push_back(c);
    if (bp.door) out.push_back({bp.door->a, -1});
    return out;
}

SiteBlueprint BotPlans::site_blueprint(std::string_view role) {
    const HouseBlueprint bp = blueprint(role);
    SiteBlueprint out;
    out.height = bp.height;
    out.w = bp.w;
    out.d = bp.d;
    out.big = bp.big;
    out.ground = ground_cells(role);
    out.strict = strict_cells(role);
    // Tilled cells lose their layer here, since the site check gets columns only.
    for (const PlanOffset& t : bp.till) out.till.push_back({t.a, t.b});
    return out;
}
