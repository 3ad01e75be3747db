// The brick house's second furnace. A furnace smelts one job at a time,
// four bricks a minute, and a finished job waits while the output box holds
// ten: a brick house's walls alone kept one furnace busy for more than the
// hour. The yard's furnace spot (reserved ground beside the yard table)
// takes a second one, loaded with bricks only, so that the house furnace's
// panes and ingots are counted where they always were.
#include <map>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/furnace_guard.h"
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
