// The bricks' dirt from farther off. A house on a beach or bare rock has no
// dirt within the near search: its brick errand found none, was silent, and
// the walls waited for the whole hour while the furnace smelted panes. The
// bot walks out to the nearest dirt within reach of its house instead, digs
// a load there and smelts it at home as usual; with none within reach it
// walks out to the sand errand's search stands and looks about each. While
// dirt is to be had, the house's furnaces are kept for the bricks.
#include <algorithm>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_fitout.h"
#include "bot/bot_ground.h"
#include "bot/bot_plans.h"
#include "bot/ore_rules.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "items/tool_rules.h"
#include "planet/vox.h"
#include "player/player.h"
#include "player/tool_wear.h"
#include "props/placed_prop.h"

namespace {

// How far from the house (or a search stand) the trip looks for dirt, in cells.
constexpr int DIRT_FAR_R = 40;
// The dirt dug about the first cell found, within this many cells of it.
constexpr int DIRT_PATCH_R = 8;
// The layers below the house's ground the search reaches, as near home.
constexpr int DIRT_FAR_BELOW = 2;
// A load fills both of a brick house's furnace queues: a smaller one sent
// the bot out and back for every few minutes of smelting.
constexpr int DIRT_TRIP_LOAD = 2 * PlacedProp::SMELT_QUEUE_MAX * OreRules::BRICK_DIRT;
// Seconds before the next round of searches, after one that found no dirt:
// the trip gave up for ten minutes at a time before, with the walls short
// of bricks for the whole hour.
constexpr double DIRT_FAR_AGAIN = 120.0;
// The stands walked out to in one round, as the sand errand's.
constexpr int DIRT_LOOKS = 6;
// How near a stand the walk out ends.
constexpr double DIRT_STAND_NEAR = 8.0;
// Trips in a row that dug nothing before the trip rests, and for how long:
// each failed trip is a new search over the whole 80 by 80 square.
constexpr int DIRT_FAILS_MAX = 3;
constexpr double DIRT_FAIL_PAUSE = 120.0;
// How far from its patch the bot may stand and still dig on there, and the
// ground about the patch a trip walks back to looks over.
constexpr double DIRT_PATCH_NEAR = 24.0;
constexpr int DIRT_BACK_R = 16;
constexpr int DIRT_STALLS_MAX = 2;
// Seconds before a spare shovel that could not be made is tried again.
constexpr double DIRT_SPARE_AGAIN = 120.0;
constexpr double DIRT_SPARE_WALK = 30.0;
// A walk out to a stand broken off this many times goes on to the next:
// one the walk never gets to would otherwise be set out for for ever.
constexpr int DIRT_RESUMES_MAX = 2;

bool is_dirt(int b) { return b == Vox::GRASS || b == Vox::DIRT; }

}  // namespace

bool BotBuilder::_dirt_trip(int n) {
    Player* p = _b.player();
    if (!p || _site == NO_CELL || _b.crafter().tool_for(Vox::DIRT) < 0 || _b.now() < _dirt_far_again) return false;
    // Looked for from the house only: out on another errand the nearest
    // dirt may lie anywhere, and the bricks are smelted at home.
    if (glm::distance(p->position_d(), _home_center()) > FAR_HOME) return false;
    _dirt_want = n;
    _dirt_round.out = false;
    const int load = _dirt_load();
    if (load <= 0) return false;
    // A trip that came back with nothing dug: the cells it was sent to are
    // given up by now, but the next search is the whole square again.
    if (_dirt_round.dug_at >= 0) {
        const bool dug = _b.stats["dug"] > _dirt_round.dug_at;
        _dirt_round.fails = dug ? 0 : _dirt_round.fails + 1;
        _dirt_round.dug_at = -1;
        // Its cells are not chosen again, nor is its patch walked back to:
        // dirt in a pit or beyond water the walk never got to was picked by
        // every trip after, each walking out 60 m and back for nothing.
        if (!dug) {
            for (const GridCell& c : _dirt_round.tried) _dig_bad.insert(c);
            _dirt_round.patch = NO_CELL;
        }
        _dirt_round.tried.clear();
    }
    if (_dirt_round.fails >= DIRT_FAILS_MAX) {
        _dirt_round.fails = 0;
        _dirt_none = true;
        _dirt_far_again = _b.now() + DIRT_FAIL_PAUSE;
        _b.log("ОТЧЁТ: землю для кирпича не выходит накопать - попробую позже");
        return false;
    }
    if (_dirt_spare(load)) return true;
    // A round under way found none about the house already: its walk out,
    // cut short by a meal or the night, goes on without another search of
    // the same square.
    if (_dirt_round.looks > 0) return _dirt_missed();
    // Looked for about the house's middle, so that the trip stays within
    // DIRT_FAR_R of home wherever about it the bot stands.
    const HouseBlueprint bp = BotPlans::blueprint(_b.options().role);
    const GridCell middle{_site.face, _site.i + bp.w / 2, _site.j + bp.d / 2, _site.y};
    const std::vector<GridCell> first = _surface_cells(is_dirt, DIRT_FAR_R, 1, DIRT_FAR_BELOW, middle);
    if (first.empty()) return _dirt_back() || _dirt_missed();
    const double far = glm::distance(BotGround::cell_centre(first.front()), _home_center());
    if (!_dirt_dig(first.front())) return false;
    _b.log(engine::strf("у дома нет земли для кирпича - иду копать её за %.0f м", far));
    return true;
}

void BotBuilder::_do_dirt() {
    _dirt_round.out_to.reset();
    // The search reaches down from the stand, not from the house's ground:
    // a stand down a slope from the house saw none of the ground about it.
    const GridCell st = _b.ground().stand_now();
    const int down = st != NO_CELL && st.face == _site.face ? std::max(_site.y - st.y, 0) : 0;
    const std::vector<GridCell> first = _surface_cells(is_dirt, DIRT_FAR_R, 1, DIRT_FAR_BELOW + down);
    if (first.empty()) {
        if (!_dirt_missed()) _b.next();
        return;
    }
    // The next walk out goes to this stand again first: the dirt about it
    // is not dug out by one load.
    _dirt_round.far = std::max(_dirt_round.far - 1, 0);
    if (!_dirt_dig(first.front())) {
        _b.next();
        return;
    }
    _b.log(engine::strf("нашёл землю для кирпича в %.0f м от дома - копаю",
                        glm::distance(BotGround::cell_centre(first.front()), _home_center())));
}

bool BotBuilder::_dirt_dig(const GridCell& first) {
    const int load = _dirt_load();
    if (load <= 0) return false;
    _dirt_none = false;
    _dirt_round.looks = 0;
    _dirt_round.patch = first;
    _dirt_round.out_to.reset();
    // The patch is looked for down to its own first cell's layer too.
    const int down = first.face == _site.face ? std::max(_site.y - 1 - first.y, 0) : 0;
    std::vector<GridCell> cells = _surface_cells(is_dirt, DIRT_PATCH_R, load - 1, DIRT_FAR_BELOW + down, first);
    cells.insert(cells.begin(), first);
    // The trip's first dig is the one its success is judged by; each dig
    // after it about the patch must dig something to be followed by another.
    if (!_dirt_round.out) {
        _dirt_round.dug_at = _b.stats["dug"];
        _dirt_round.stalls = 0;
        _dirt_round.tried = cells;
    }
    _dirt_round.out = true;
    _dirt_round.more_at = _b.stats["dug"];
    _start_dig(std::move(cells), "");
    return true;
}

bool BotBuilder::dirt_more() {
    // A dig's cells end at the patch's first few, or a meal, a pit or a
    // worn-out shovel cut the dig short: with the load's first bricks in
    // the bag the bot walked the 60 m home with a few blocks of dirt, and
    // out again a few minutes later. It digs on while it is out there.
    if (!_dirt_round.out) return false;
    _dirt_round.out = false;
    // A meal may come before the dig's first block; a second dig in a row
    // with none dug ends the trip.
    _dirt_round.stalls = _b.stats["dug"] > _dirt_round.more_at ? 0 : _dirt_round.stalls + 1;
    const Player* p = _b.player();
    if (!p || _dirt_round.patch == NO_CELL || _dirt_round.stalls >= DIRT_STALLS_MAX) return false;
    const glm::dvec3 at = p->position_d();
    // Home already (the night, a fight), or led off elsewhere: the load is smelted as it is.
    if (glm::distance(at, _home_center()) <= FAR_HOME ||
        glm::distance(at, BotGround::cell_centre(_dirt_round.patch)) > DIRT_PATCH_NEAR || _dirt_load() <= 0)
        return false;
    const GridCell st = _b.ground().stand_now();
    const int down = st != NO_CELL && st.face == _site.face ? std::max(_site.y - st.y, 0) : 0;
    std::vector<GridCell> first = _surface_cells(is_dirt, DIRT_PATCH_R, 1, DIRT_FAR_BELOW + down);
    if (first.empty()) first = _surface_cells(is_dirt, DIRT_PATCH_R, 1, DIRT_FAR_BELOW + down, _dirt_round.patch);
    if (first.empty()) {
        // Dug out: the next trip searches afresh.
        _dirt_round.patch = NO_CELL;
        return false;
    }
    _dirt_round.out = true;
    return _dirt_dig(first.front());
}

bool BotBuilder::_dirt_back() {
    // The dirt about the last trip's patch is not dug out by one load: the
    // next trip walks straight back to it. The round of stands that found
    // it walked out and back over the sand for each load before.
    if (_dirt_round.patch == NO_CELL) return false;
    const GridCell patch = _dirt_round.patch;
    const int down = patch.face == _site.face ? std::max(_site.y - 1 - patch.y, 0) : 0;
    const std::vector<GridCell> first = _surface_cells(is_dirt, DIRT_BACK_R, 1, DIRT_FAR_BELOW + down, patch);
    if (first.empty() || !_dirt_dig(first.front())) {
        _dirt_round.patch = NO_CELL;
        return false;
    }
    _b.log(engine::strf("иду копать землю для кирпича туда, где копал (%.0f м от дома)",
                        glm::distance(BotGround::cell_centre(first.front()), _home_center())));
    return true;
}

bool BotBuilder::_dirt_spare(int load) {
    // Uses are kept per kind of tool: a second shovel of the kind is a
    // fresh one once the first wears out.
    Player* p = _b.player();
    if (!p || _b.now() < _dirt_round.spare_again) return false;
    const std::string_view kind = Vox::block_kind(BlockId(Vox::DIRT));
    int uses = 0;
    for (const auto& [item, n] : p->inv.inventory)
        if (n > 0 && ToolRules::tool_fits(item, kind))
            uses += ToolWear::left_of(p->tool_wear, item) + (n - 1) * ToolRules::durability_of(item);
    if (uses >= load) return false;
    // A shovel worn out at the patch ended the dig there, and the walk to
    // the house's table for a new one brought the load home a third dug.
    // One that cannot be made now is not tried at every ask; the walk to
    // the table is given its time.
    const ItemId tool = _tool_to_make("dirt");
    if (tool < 0 || p->inv.bag_room(tool) <= 0) {
        _dirt_round.spare_again = _b.now() + DIRT_SPARE_AGAIN;
        return false;
    }
    const int serial = _b.serial();
    const int res = _b.crafter().craft_item(tool);
    if (res == 0) _b.log(engine::strf("сделал запасную: %s", std::string(Items::name_of(tool)).c_str()));
    _dirt_round.spare_again = _b.now() + (res == 1 ? DIRT_SPARE_WALK : res == 0 ? 0.0 : DIRT_SPARE_AGAIN);
    // Started, but nothing entered (a table made into the bag): the trip goes now.
    return res == 1 && _b.serial() != serial;
}

int BotBuilder::_dirt_load() const {
    const Player* p = _b.player();
    if (!p) return 0;
    return std::min({std::max(_dirt_want, OreRules::BRICK_DIRT), DIRT_TRIP_LOAD, p->inv.bag_room(Vox::DIRT)}) -
           _b.crafter().count(Vox::DIRT);
}

bool BotBuilder::_dirt_missed() {
    // While no dirt is known of the panes may have the furnaces: the walks
    // out can take minutes, and may find none.
    _dirt_none = true;
    // After trips that dug nothing a walk out to the stands is one more
    // trip of the kind until it digs: its patch given up, the failed trips
    // went on to the stands and were never rested.
    if (_dirt_round.fails > 0 && _dirt_round.dug_at < 0) _dirt_round.dug_at = _b.stats["dug"];
    // The walk out broken off on its way: the stand it was walking to is
    // still unlooked at. Walked on to the next, the stands between were
    // passed by, and a round ran out with most of them never seen.
    if (_dirt_round.out_to && _dirt_round.resumed < DIRT_RESUMES_MAX) {
        ++_dirt_round.resumed;
        _b.walker().go_to(*_dirt_round.out_to, "dirt", DIRT_STAND_NEAR);
        return true;
    }
    // A round of stands with no dirt about any of them rests the trip, and
    // the next round walks on farther out.
    if (_dirt_round.looks >= DIRT_LOOKS) {
        _dirt_round.looks = 0;
        _dirt_far_again = _b.now() + DIRT_FAR_AGAIN;
        _b.log(engine::strf("ОТЧЁТ: земли для кирпича нет ни у дома, ни у %d мест дальше от него", DIRT_LOOKS));
        return false;
    }
    ++_dirt_round.looks;
    const glm::dvec3 stand = _search_stand(_dirt_round.far, "dirt");
    _dirt_round.out_to = stand;
    _dirt_round.resumed = 0;
    _b.log(engine::strf("земли для кирпича рядом нет - иду искать её дальше (%.0f м от дома)",
                        glm::distance(stand, _home_center())));
    _b.walker().go_to(stand, "dirt", DIRT_STAND_NEAR);
    return true;
}

bool BotBuilder::_bricks_hold(const PlacedProp* furnace) const {
    // Without a shovel, or with no dirt found within the trip's reach, the
    // panes may have the furnace: the bricks could not be made anyway.
    // The yard's furnace is no room for them either: a trip's load fills
    // both queues, and with the house's full of panes the rest of it waited
    // in the bag for the six minutes of their smelting.
    if (!furnace || _dirt_none || _b.crafter().tool_for(Vox::DIRT) < 0) return false;
    return _b.fitout().brick_wanted() > 0;
}
