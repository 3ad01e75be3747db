// The brick house's second furnace. A furnace smelts one job at a time,
// four bricks a minute, and a finished job waits while the output box holds
// ten: a brick house's walls alone kept one furnace busy for more than the
// hour. The yard's furnace spot (reserved ground beside the yard table)
// takes a second one, loaded with bricks while the house still wants
// them; once its bricks are all made or smelting it takes panes too, as
// the house's last panes otherwise came out of one furnace a pane per 45 s
// while the other stood cold. Ingots stay the house furnace's. A stone or
// log house sets the yard's furnace down for its last panes alone, when
// the bag holds the sand and the furnace (or its cobble) for it.
#include <map>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_fitout.h"
#include "bot/furnace_guard.h"
#include "bot/furnace_wait.h"
#include "planet/vox.h"
#include "props/placed_prop.h"

PlanProp BotBuilder::_yard_furnace_record() const {
    const GridCell& site = _bp.site;
    const PlanOffset& at = BotPlans::YARD_FURNACE;
    return PlanProp{Vox::FURNACE, BotPlans::cell(site, at), BotPlans::cell(site, at.a + 1, at.b, at.h),
                    "yard_furnace", false, {}};
}

PlacedProp* BotBuilder::_yard_furnace() const {
    if (_site == NO_CELL || !_bp.yard || _bp.site == NO_CELL) return nullptr;
    auto* f = static_cast<PlacedProp*>(_prop_at(_yard_furnace_record().cell, Vox::FURNACE));
    return f && !f->is_queued_for_deletion() ? f : nullptr;
}

std::vector<PlacedProp*> BotBuilder::brick_furnaces() const {
    std::vector<PlacedProp*> out;
    PlacedProp* house = _furnace();
    if (house) out.push_back(house);
    if (PlacedProp* yard = _yard_furnace(); yard && yard != house) out.push_back(yard);
    return out;
}

bool BotBuilder::_yard_furnace_down() {
    // Only beside the house's own furnace: before it stands the bricks'
    // first furnace is that one, and a furnace found elsewhere near home
    // is no sign of the yard's.
    if (!_bp.yard || _bp.site == NO_CELL || !_prop_node("furnace") || _yard_furnace()) return false;
    const PlanProp place = _yard_furnace_record();
    if (_props_bad.contains(place.tag) || _guard_kept(place.cell) || FurnaceGuard::held(*this, _b)) return false;
    const std::map<int, int> need = _need_counts(_missing());
    const auto it = need.find(Vox::BRICK);
    if (it == need.end() || it->second - _b.crafter().count(Vox::BRICK) <= YARD_FURNACE_BRICKS) return false;
    return _furnace_down(place, true);
}

bool BotBuilder::_pane_furnace_due(int want, int room) const {
    // A house's windows are about eighteen panes, a quarter of an hour of
    // one furnace; those beyond its room came a pane per 45 s after the
    // queue ahead of them, the bot resting by it. A second queue takes them
    // at once. Stone is not fetched for it: the quarry's walk would eat the
    // minutes it saves. Nor is it set down for sand the bag lacks, as the
    // house furnace takes the next load either way.
    if (!_bp.yard || _bp.site == NO_CELL || !_prop_node("furnace") || _yard_furnace()) return false;
    if (want - room < YARD_FURNACE_PANES || _b.crafter().count(Vox::SAND) <= room) return false;
    const std::vector<GridCell> missing = _missing();
    if (!_panes_late(missing)) return false;
    // Cobble the last walls still take is not the furnace's.
    const std::map<int, int> need = _need_counts(missing);
    const int walls = need.contains(Vox::COBBLE) ? need.at(Vox::COBBLE) : 0;
    if (_b.crafter().count(Vox::FURNACE) <= 0 && _b.crafter().count(Vox::COBBLE) - walls < FURNACE_COBBLE)
        return false;
    const PlanProp place = _yard_furnace_record();
    if (_props_bad.contains(place.tag) || _guard_kept(place.cell)) return false;
    // A spot it cannot go down on now is no reason to leave the full queue's wait.
    const GridCell under{place.cell.face, place.cell.i, place.cell.j, place.cell.y - 1};
    return _b.ground().solid_at(under) && _b.walker().free_stand(place.stand);
}

bool BotBuilder::_pane_furnace_down(int want, int room) {
    return _pane_furnace_due(want, room) && _furnace_down(_yard_furnace_record(), true);
}

std::vector<PlacedProp*> BotBuilder::_glass_furnaces() const {
    std::vector<PlacedProp*> out = brick_furnaces();
    if (out.size() > 1 && _b.fitout().brick_wanted() > 0) out.resize(1);
    return out;
}

BotBuilder::PaneStock BotBuilder::_panes_in_furnaces() const {
    PaneStock s;
    for (const PlacedProp* f : brick_furnaces()) {
        for (const PlacedProp::SmeltJob& j : f->smelt_jobs) s.queued += j.out == Vox::GLASS ? j.count : 0;
        if (const auto it = f->bio.find(Vox::GLASS); it != f->bio.end()) s.done += it->second;
    }
    return s;
}

PlacedProp* BotBuilder::_pane_furnace() const {
    PlacedProp* best = nullptr;
    double soonest = 0.0;
    for (PlacedProp* f : brick_furnaces()) {
        bool panes = false;
        for (const PlacedProp::SmeltJob& j : f->smelt_jobs) panes = panes || j.out == Vox::GLASS;
        if (!panes) continue;
        const double due = FurnaceWait::due(f->smelt_jobs, Vox::GLASS);
        if (!best || due < soonest) {
            best = f;
            soonest = due;
        }
    }
    return best ? best : _furnace();
}
