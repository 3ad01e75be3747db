// The house's cells a prop kept the build out of. The hands refuse a block
// where a prop stands or reaches, and such a cell was given up after its
// tries like one with no stand: the house then counted done with a hole
// where the prop stood. Looked at again at the house's end, a cell the prop
// shuts the way a block would (a chest, a furnace, a door in its opening)
// is wall enough; one the prop has left is built after all; and one a prop
// takes without shutting (a bed's half, a fence, a ladder) holds the house
// from done for a few returns, then the rest counts done without it.
#include <algorithm>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/prop_fill.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "props/placed_prop.h"
#include "world/prop_footprint.h"
#include "world/world.h"

namespace {

enum class PropInCell : uint8_t { NONE, SHUT, OPEN };

// What takes the cell, and the open prop's item when none shuts it.
PropInCell prop_in(const World* w, const GridCell& c, int& item) {
    PropInCell out = PropInCell::NONE;
    if (!w) return out;
    for (engine::Node* n : w->children()) {
        const auto* p = dynamic_cast<const PlacedProp*>(n);
        if (!p || p->is_queued_for_deletion() || !PropFootprint::takes(p->item, p->cell, p->position, c)) continue;
        if (PropFill::shuts(p->item, p->cell, c)) return PropInCell::SHUT;
        out = PropInCell::OPEN;
        item = p->item;
    }
    return out;
}

}  // namespace

bool BotBuilder::_prop_holes() {
    bool back = false;
    std::vector<std::pair<GridCell, int>> holes;
    for (auto it = _prop_held.begin(); it != _prop_held.end();) {
        const GridCell c = *it;
        if (!_blk.contains(c) || _seen_laid(c) || _buried(c)) {
            it = _prop_held.erase(it);
            continue;
        }
        // Still among the cells to build: the build has it in hand.
        if (std::find(_cells.begin(), _cells.end(), c) != _cells.end()) {
            ++it;
            continue;
        }
        int item = -1;
        const PropInCell in = prop_in(_b.world(), c, item);
        if (in == PropInCell::NONE) {
            // The prop is gone: the cell is the build's again, with fresh tries.
            _cells.push_back(c);
            _skip.erase(c);
            _told.erase(c);
            it = _prop_held.erase(it);
            back = true;
            continue;
        }
        if (in == PropInCell::OPEN) holes.emplace_back(c, item);
        ++it;
    }
    if (!holes.empty()) {
        std::sort(holes.begin(), holes.end());
        const std::string what = holes.front().second >= 0 ? std::string(Items::name_of(ItemId(holes.front().second))) : "";
        // A prop that stays (the bot's own set early where the plan wants a
        // block, another hero's) held the finished house from done for the
        // rest of the hour: after a few returns the rest counts done.
        if (++_prop_waited >= PROP_WAITS_MAX) {
            _prop_held.clear();
            _b.log(engine::strf("ОТЧЁТ: в клетке %s так и стоит «%s» - блок туда не встаёт, дом без него",
                                _cell_text(holes.front().first).c_str(), what.c_str()));
            return false;
        }
        _b.log(engine::strf("ОТЧЁТ: дом не достроен - в клетке %s стоит постройка «%s», а блок туда не встаёт - "
                             "вернусь к нему позже",
                             _cell_text(holes.front().first).c_str(), what.c_str()));
        _pending_until = _b.now() + PENDING_BACK;
        _b.job = "role";
        _b.enter("idle");
        return true;
    }
    if (back) _b.enter("build");
    return back;
}
