// The house's share of the bag: while another plan is built (a shelter by
// the town), the logs and planks the unfinished house still lacks stay in
// the bag for it, and only what is left over goes into the other plan.
#include <algorithm>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "items/items.h"
#include "planet/vox.h"

namespace {

constexpr int PLANKS_PER_LOG = 4;

int of(const std::map<int, int>& need, int block) {
    const auto it = need.find(block);
    return it == need.end() ? 0 : it->second;
}

}  // namespace

std::vector<GridCell> BotBuilder::_missing_in(const std::vector<GridCell>& cells) const {
    std::vector<GridCell> out;
    for (const GridCell& c : cells)
        if (!_seen_laid(c) && !_buried(c)) out.push_back(c);
    return out;
}

std::map<int, int> BotBuilder::_house_needs() const {
    std::map<int, int> out;
    if (_site == NO_CELL) return out;
    // The house's own cells, read the way its plan reads them when in use:
    // a cell listed twice is the first row's.
    std::vector<GridCell> cells;
    std::unordered_map<GridCell, int> kind;
    for (const PlanBlock& e : _home.blocks)
        if (kind.emplace(e.cell, e.block).second) cells.push_back(e.cell);
    for (const GridCell& c : _missing_in(cells)) ++out[kind.at(c)];
    return out;
}

int BotBuilder::_kept_for_house(int block) const {
    const bool wood = block == Vox::LOG || block == Vox::PLANKS;
    if (!wood || _site == NO_CELL || _bp.site == _home.site) return 0;
    const std::map<int, int> need = _house_needs();
    const int logs = _b.crafter().count(Vox::LOG);
    const int planks = _b.crafter().count(Vox::PLANKS);
    const int kept_planks = std::min(planks, of(need, Vox::PLANKS));
    if (block == Vox::PLANKS) return kept_planks;
    // The planks the bag lacks for the house are sawn from its logs later.
    const int short_planks = of(need, Vox::PLANKS) - kept_planks;
    return std::min(logs, of(need, Vox::LOG) + (short_planks + PLANKS_PER_LOG - 1) / PLANKS_PER_LOG);
}

int BotBuilder::_spare(int block) const {
    const int item = Vox::is_log(BlockId(block)) ? int(Vox::LOG) : Vox::is_planks(BlockId(block)) ? int(Vox::PLANKS) : block;
    return std::max(_b.crafter().count(ItemId(item)) - _kept_for_house(item), 0);
}

int BotBuilder::_prop_wood_short(ItemId item) const {
    const int k = _b.crafter().recipe(item);
    const Recipe* row = k >= 0 ? Items::recipe(k) : nullptr;
    if (!row || _site == NO_CELL) return 0;
    int planks_in = 0;
    for (const ItemCount& in : row->inputs()) {
        if (in.item == Vox::PLANKS || in.item == Items::ANY_PLANKS) planks_in += in.count;
        // Sticks come four from two planks.
        if (in.item == Items::STICK)
            planks_in += 2 * ((std::max(in.count - _b.crafter().count(Items::STICK), 0) + 3) / 4);
    }
    if (planks_in <= 0) return 0;
    const std::map<int, int> need = _house_needs();
    const int logs = _b.crafter().count(Vox::LOG);
    const int planks = _b.crafter().count(Vox::PLANKS);
    // The logs the walls lay are not sawn; the planks they lay come from the
    // bag's planks first, then from the logs left over.
    const int free_logs = std::max(logs - of(need, Vox::LOG), 0);
    const int spare = planks + PLANKS_PER_LOG * free_logs - of(need, Vox::PLANKS);
    return std::max(planks_in - spare, 0);
}
