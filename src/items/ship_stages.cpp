/*
 * Derives the state of a rocket pad from its contents alone; no progress is stored. Needs are
 * summed over the stages, the first sum that the contents do not cover sets the stage, and the
 * same sums give the list of what is lacking. Taking a part away can therefore lower the stage
 * again.
 */
#include "items/ship_stages.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "items/item_catalogue.h"
#include "planet/vox.h"

namespace {

using I = ItemIds;

constexpr ShipStage SHIP_STAGES[] = {
    {"Опоры и двигатели", {{{I::ENGINE, 2}}}},
    {"Топливный бак", {{{I::TANK, 2}}}},
    {"Корпус", {{{I::HULL_PLATE, 8}}}},
    {"Кабина и навигация", {{{I::NAVCOMP, 1}, {Vox::GLASS, 2}}}},
};
static_assert(std::size(SHIP_STAGES) == size_t(ShipStages::STAGE_COUNT), "four rocket stages");

// The needs of stages 1..n added up, parts in the order they first appear.
std::vector<ItemCount> needs_through(int n) {
    std::vector<ItemCount> sums;
    for (int s = 0; s < n && s < ShipStages::STAGE_COUNT; ++s) {
        for (const ItemCount& need : SHIP_STAGES[s].need_list()) {
            auto it = std::find_if(sums.begin(), sums.end(), [&](const ItemCount& c) { return c.item == need.item; });
            if (it == sums.end()) sums.push_back(need);
            else it->count += need.count;
        }
    }
    return sums;
}

}  // namespace

// Stops at the first zero count, so used slots must come first; the span points into this row.
std::span<const ItemCount> ShipStage::need_list() const {
    size_t n = 0;
    while (n < needs.size() && needs[n].count > 0) ++n;
    return {needs.data(), n};
}

std::span<const ShipStage> ShipStages::stages() { return SHIP_STAGES; }

// Two engines and eight hull plates without a tank give 1: the plates do not count until the
// second stage is covered.
int ShipStages::pad_stage(const Inventory& contents) {
    for (int s = 1; s <= STAGE_COUNT; ++s)
        for (const ItemCount& sum : needs_through(s))
            if (Contents::count(contents, sum.item) < sum.count) return s - 1;
    return STAGE_COUNT;
}

bool ShipStages::is_pad_part(ItemId item) {
    for (const ShipStage& stage : SHIP_STAGES)
        for (const ItemCount& need : stage.need_list())
            if (need.item == item) return true;
    return false;
}

std::string ShipStages::pad_missing(const Inventory& contents) {
    const int s = pad_stage(contents);
    if (s >= STAGE_COUNT) return {};
    std::string out;
    // Two engines and one tank give stage 1, and the sum through stage 2 then lacks one tank.
    for (const ItemCount& sum : needs_through(s + 1)) {
        const int lack = sum.count - Contents::count(contents, sum.item);
        if (lack <= 0) continue;
        if (!out.empty()) out += ", ";
        out += engine::strf("%s ×%d", engine::Utf8::lower(ItemCatalogue::name_of(sum.item)).c_str(), lack);
    }
    return out;
}
