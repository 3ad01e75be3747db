// A house whose corners are a trim of stone bricks round walls of another
// block (the friend's log house). By rank the bricks come after all the
// wood, so the corners were the house's last blocks: each wall cell beside
// a missing corner had only the course below to rest on, out of sight from
// most stands, and took a scaffold or failed. Cut from spare cobble as each
// course comes due, and laid no faster than the walls beside them rise,
// the corners go up with their courses.
#include <algorithm>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_crafter.h"
#include "items/items.h"
#include "planet/vox.h"
#include "player/player.h"

namespace {

// Cobble the bag always keeps back (a cobble cell is laid only beyond it).
constexpr int COBBLE_KEPT = 2;

}  // namespace

void BotBuilder::_corner_setup() {
    _corner_below.clear();
    if (!_bp.big) return;
    const BotPlans::Style& st = BotPlans::style(_bp.role);
    if (st.corner != Vox::STONE_BRICK || st.wall == Vox::STONE_BRICK) return;
    for (const int a : {0, _bp.w - 1})
        for (const int b : {0, _bp.d - 1}) {
            const int in_a = a == 0 ? 1 : -1, in_b = b == 0 ? 1 : -1;
            for (int h = 1;; ++h) {
                const GridCell c = BotPlans::cell(_bp.site, a, b, h);
                const auto it = _blk.find(c);
                if (it == _blk.end() || it->second != Vox::STONE_BRICK) break;
                _corner_below[c] = {BotPlans::cell(_bp.site, a + in_a, b, h - 1),
                                    BotPlans::cell(_bp.site, a, b + in_b, h - 1)};
            }
        }
}

bool BotBuilder::_corner_held(const GridCell& c) const {
    const auto it = _corner_below.find(c);
    if (it == _corner_below.end()) return false;
    // A wall cell given up for now holds nothing back.
    for (const GridCell& n : it->second) {
        if (!_still_planned(n) || _b.ground().solid_at(n)) return false;
        const auto s = _skip.find(n);
        if (s != _skip.end() && s->second >= FAILS_SKIP) return false;
    }
    return true;
}

bool BotBuilder::_corner_bricks() {
    if (_corner_below.empty()) return false;
    Player* p = _b.player();
    if (!p) return false;
    BotCrafter& bag = _b.crafter();
    const int k = bag.recipe(Vox::STONE_BRICK);
    const Recipe* row = k >= 0 ? Items::recipe(k) : nullptr;
    if (!row) return false;
    int per = 0;
    for (const ItemCount& in : row->inputs()) per += in.item == Vox::COBBLE ? in.count : 0;
    if (per <= 0 || bag.count(Vox::COBBLE) - _cobble_keep - COBBLE_KEPT < per) return false;
    const int phase = _phase_now();
    int due = 0;
    for (const auto& [c, below] : _corner_below) {
        if (_seen_laid(c) || _phase_of(c) > phase || !_supported(c) || _corner_held(c) || _guard_kept(c)) continue;
        const auto s = _skip.find(c);
        due += s == _skip.end() || s->second < FAILS_SKIP;
    }
    if (due <= bag.count(Vox::STONE_BRICK)) return false;
    const std::map<int, int> need = _need_counts(_missing());
    const int cells = need.contains(Vox::COBBLE) ? need.at(Vox::COBBLE) : 0;
    int spare = bag.count(Vox::COBBLE) - cells - _cobble_keep - COBBLE_KEPT;
    if (spare < per) return false;
    if (p->inv.stations_near().has(row->station)) {
        while (bag.count(Vox::STONE_BRICK) < due && spare >= per && bag.craft_item(Vox::STONE_BRICK) == 0) spare -= per;
        return false;
    }
    // The craft at the end of the walk cuts every spare cobble into the
    // plan's bricks at once, which would starve cobble cells still to lay.
    // One walk in a while: a table that cannot be reached would otherwise
    // be walked to for ever.
    if (cells > 0 || _b.now() - _corner_walk_at < CORNER_WALK_AGAIN) return false;
    if (!bag.station_node(Items::station_code(row->station))) return false;
    const int serial = _b.serial();
    if (bag.craft_item(Vox::STONE_BRICK) != 1 || _b.serial() == serial) return false;
    _corner_walk_at = _b.now();
    return true;
}
