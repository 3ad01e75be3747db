// The bricks smelted ahead of the walls that take them. A furnace's output
// box holds ten, and a brick job makes four: two jobs done and not taken,
// the furnace stands cold with the rest of its queue. Loaded only when the
// bag ran out of bricks, the furnaces stood full while the bot laid the
// load it had and the wood between the courses, and a brick house's walls
// came minutes after the last of the hour. Near home, the bot takes the
// output of a furnace whose next job would find the box full and tops up
// a queue about to run dry, from the dirt and fuel it carries; a house left
// to wait for its bricks is come back to before its furnaces stop. A
// furnace left cold for want of dirt smelts a few of the panes meanwhile.
#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_fitout.h"
#include "bot/furnace_guard.h"
#include "bot/ore_rules.h"
#include "items/craft_rules.h"
#include "items/items.h"
#include "planet/vox.h"
#include "player/player.h"
#include "props/placed_prop.h"

namespace {

bool box_blocks_next(const PlacedProp& f) {
    if (f.bio.empty()) return false;
    // Nothing left to smelt: what is done waits for the bot all the same.
    if (f.smelt_jobs.empty()) return true;
    return f.bio_total() + f.smelt_jobs.front().count > Items::STATION_OUT_MAX;
}

}  // namespace

bool BotBuilder::_bricks_ahead() {
    Player* p = _b.player();
    if (!p || _site == NO_CELL || _smelt_fail > 3) return false;
    if (glm::distance(p->position_d(), _home_center()) > FAR_HOME || FurnaceGuard::held(*this, _b)) return false;
    std::vector<PlacedProp*> furnaces = brick_furnaces();
    if (furnaces.empty()) return false;
    const bool recent = _b.now() < _bricks_ahead_next;
    std::erase_if(furnaces, [&](const PlacedProp* f) { return recent && f == _bricks_ahead_last; });
    bool bricks = false;
    for (const PlacedProp* f : furnaces)
        for (const PlacedProp::SmeltJob& j : f->smelt_jobs) bricks = bricks || j.out == Vox::BRICK;
    const bool wanted = _b.fitout().brick_wanted() > 0;
    if (!bricks && !wanted) return false;
    PlacedProp* go = nullptr;
    for (PlacedProp* f : furnaces)
        if (box_blocks_next(*f) && p->inv.bag_room(Vox::BRICK) >= f->bio_total()) go = go ? go : f;
    // A queue of a job or two is topped up before it runs dry, when the bag
    // holds a load: fetching dirt or wood is the errand of the bricks lacked.
    const bool load = wanted && _b.crafter().count(Vox::DIRT) >= OreRules::BRICK_DIRT &&
                      CraftRules::fuel_available(p->inv.inventory) >= 2;
    if (!go && load)
        for (PlacedProp* f : furnaces)
            if (int(f->smelt_jobs.size()) <= BRICK_TOP_UP_JOBS && f->bio_total() < Items::STATION_OUT_MAX &&
                (!go || f->smelt_jobs.size() < go->smelt_jobs.size()))
                go = f;
    // The yard's furnace goes down from the bag alone: its cobble is
    // fetched by the errand of the bricks lacked.
    if (!go && load && (_b.crafter().count(Vox::FURNACE) > 0 || _b.crafter().count(Vox::COBBLE) >= FURNACE_COBBLE))
        return _yard_furnace_down();
    if (!go && !load) go = _idle_for_panes(furnaces);
    if (!go) return false;
    _bricks_ahead_last = go;
    _bricks_ahead_next = _b.now() + BRICK_AHEAD_GAP;
    _b.walker().approach(go->position, "smelt");
    return true;
}

bool BotBuilder::_panes_while_idle(const PlacedProp* f) const {
    // A furnace standing cold while the bag lacks a brick job's dirt smelts
    // a few panes meanwhile: held back until every brick was queued, a brick
    // house's eighteen panes came after its last bricks, a pane per 45 s.
    // A few only, as the bricks the walls wait for queue behind them.
    Player* p = _b.player();
    if (!p || !f || !f->smelt_jobs.empty() || f->bio_total() >= Items::STATION_OUT_MAX) return false;
    return _b.crafter().count(Vox::DIRT) < OreRules::BRICK_DIRT && _b.crafter().count(Vox::SAND) > 0 &&
           CraftRules::fuel_available(p->inv.inventory) >= 2 && _glass_wanted() > 0;
}

PlacedProp* BotBuilder::_idle_for_panes(const std::vector<PlacedProp*>& furnaces) const {
    for (PlacedProp* f : furnaces)
        if (_panes_while_idle(f)) return f;
    return nullptr;
}

double BotBuilder::_bricks_stop_in() const {
    double soonest = -1.0;
    for (const PlacedProp* f : brick_furnaces()) {
        bool bricks = false;
        for (const PlacedProp::SmeltJob& j : f->smelt_jobs) bricks = bricks || j.out == Vox::BRICK;
        if (!bricks) continue;
        int box = f->bio_total();
        double t = 0.0;
        for (const PlacedProp::SmeltJob& j : f->smelt_jobs) {
            t += std::max(j.left, 0.0);
            if (box + j.count > Items::STATION_OUT_MAX) break;
            box += j.count;
        }
        if (soonest < 0.0 || t < soonest) soonest = t;
    }
    return soonest;
}
