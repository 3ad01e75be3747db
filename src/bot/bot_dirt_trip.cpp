// The bricks' dirt from farther off. A house on a beach or bare rock has no
// dirt within the near search: its brick errand found none, was silent, and
// the walls waited for the whole hour while the furnace smelted panes. The
// bot walks out to the nearest dirt within reach of its house instead, digs
// a load there and smelts it at home as usual; and while dirt is to be had,
// the house's furnaces are kept for the bricks.
#include <algorithm>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_fitout.h"
#include "bot/bot_ground.h"
#include "bot/bot_plans.h"
#include "bot/ore_rules.h"
#include "engine/core/log.h"
#include "planet/vox.h"
#include "player/player.h"
#include "props/placed_prop.h"

namespace {

// How far from the house the trip looks for dirt, in cells.
constexpr int DIRT_FAR_R = 40;
// The dirt dug about the first cell found, within this many cells of it.
constexpr int DIRT_PATCH_R = 8;
// The layers below the house's ground the search reaches, as near home.
constexpr int DIRT_FAR_BELOW = 2;
// A load fills both of a brick house's furnace queues: a smaller one sent
// the bot out and back for every few minutes of smelting.
constexpr int DIRT_TRIP_LOAD = 2 * PlacedProp::SMELT_QUEUE_MAX * OreRules::BRICK_DIRT;
// Seconds before a search that found no dirt is made again.
constexpr double DIRT_FAR_AGAIN = 600.0;

bool is_dirt(int b) { return b == Vox::GRASS || b == Vox::DIRT; }

}  // namespace

bool BotBuilder::_dirt_trip(int n) {
    Player* p = _b.player();
    if (!p || _site == NO_CELL || _b.crafter().tool_for(Vox::DIRT) < 0 || _b.now() < _dirt_far_again) return false;
    // Looked for from the house only: out on another errand the nearest
    // dirt may lie anywhere, and the bricks are smelted at home.
    if (glm::distance(p->position_d(), _home_center()) > FAR_HOME) return false;
    const int load = std::min({std::max(n, OreRules::BRICK_DIRT), DIRT_TRIP_LOAD, p->inv.bag_room(Vox::DIRT)}) -
                     _b.crafter().count(Vox::DIRT);
    if (load <= 0) return false;
    // Looked for about the house's middle, so that the trip stays within
    // DIRT_FAR_R of home wherever about it the bot stands.
    const HouseBlueprint bp = BotPlans::blueprint(_b.options().role);
    const GridCell middle{_site.face, _site.i + bp.w / 2, _site.j + bp.d / 2, _site.y};
    const std::vector<GridCell> first = _surface_cells(is_dirt, DIRT_FAR_R, 1, DIRT_FAR_BELOW, middle);
    if (first.empty()) {
        _dirt_none = true;
        _dirt_far_again = _b.now() + DIRT_FAR_AGAIN;
        _b.log(engine::strf("ОТЧЁТ: земли для кирпича нет ни у дома, ни в %d м от него", DIRT_FAR_R));
        return false;
    }
    _dirt_none = false;
    std::vector<GridCell> cells = _surface_cells(is_dirt, DIRT_PATCH_R, load - 1, DIRT_FAR_BELOW, first.front());
    cells.insert(cells.begin(), first.front());
    const double far = glm::distance(BotGround::cell_centre(first.front()), _home_center());
    _b.log(engine::strf("у дома нет земли для кирпича - иду копать её за %.0f м", far));
    _start_dig(std::move(cells), "");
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
