/*
 * Turns recipe rows into a list of parts per item and draws what one item gives back. The first
 * query builds the whole table; later ones index it by item id. Duration, output bound and draw
 * all read the same list, so they change together when its derivation does.
 */
#include "items/recycler.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "items/item_catalogue.h"
#include "items/recipe_table.h"

namespace {

using I = ItemIds;

using PartsTable = std::array<std::vector<RecyclePart>, I::ID_LIMIT>;

bool reversible_station(Station s) { return s == Station::TABLE || s == Station::CUTTER; }

// A row without inputs, or one that consumes its own output, leaves the slot empty, so a later row
// can still fill it.
PartsTable build_parts() {
    PartsTable table;
    for (const Recipe& r : RecipeTable::recipes()) {
        if (!reversible_station(r.station)) continue;
        auto& parts = table[size_t(r.out)];
        // The first qualifying row of an output wins.
        if (!parts.empty()) continue;
        const auto inputs = r.inputs();
        const bool names_itself = std::any_of(inputs.begin(), inputs.end(),
                                              [&](const ItemCount& in) { return in.item == r.out; });
        if (inputs.empty() || names_itself) continue;
        // Three inputs for two items made give 1.5 per item; the floor of 1 avoids a division by
        // zero.
        for (const ItemCount& in : inputs) parts.push_back({in.item, double(in.count) / std::max(r.count, 1)});
    }
    return table;
}

// Built on first use and kept for the run: a constant table from then on.
const PartsTable& parts_table() {
    static const PartsTable table = build_parts();
    return table;
}

// The whole part of v, plus one with a probability equal to its fraction.
int whole(double v, engine::Rng& rng) {
    // 2.25 gives 3 when the draw falls below 0.25, else 2.
    const double base = std::floor(v);
    const double fraction = v - base;
    return int(base) + (rng.randf() < fraction ? 1 : 0);
}

ItemId real_item(ItemId part) {
    const auto members = ItemCatalogue::group_of(part);
    return members.empty() ? part : members.front();
}

}  // namespace

bool Recycler::can_recycle(ItemId item) { return !parts_of(item).empty(); }

std::span<const RecyclePart> Recycler::parts_of(ItemId item) {
    if (item < 0 || item >= I::ID_LIMIT) return {};
    return parts_table()[size_t(item)];
}

double Recycler::secs_for(ItemId item) {
    double units = 0.0;
    for (const RecyclePart& p : parts_of(item)) units += p.amount;
    // Two units take 4 + 1.5 * 2 = 7 s; without parts the base of 4 is raised to 5.
    return std::clamp(SEC_BASE + SEC_PER_UNIT * units, SEC_MIN, SEC_MAX);
}

int Recycler::max_units(ItemId item) {
    int n = 0;
    // The draw may round each part up, so 1.5 and 0.25 count as 2 + 1.
    for (const RecyclePart& p : parts_of(item)) n += int(std::ceil(p.amount));
    return n;
}

RecycleResult Recycler::roll(ItemId item, engine::Rng& rng) {
    RecycleResult result;
    const auto parts = parts_of(item);
    if (parts.empty()) return result;
    if (parts.size() == 1) {
        // A single kind loses half instead of everything: 3 becomes 1 or 2, and 1 may yield
        // nothing.
        const int n = whole(parts[0].amount / 2.0, rng);
        if (n > 0) Contents::add(result.out, real_item(parts[0].item), n);
        return result;
    }
    const size_t lost = size_t(rng.next_u32() % uint32_t(parts.size()));
    result.lost = parts[lost].item;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k == lost) continue;
        const int n = whole(parts[k].amount, rng);
        if (n > 0) Contents::add(result.out, real_item(parts[k].item), n);
    }
    return result;
}

std::vector<ItemId> Recycler::recyclable_items() {
    std::vector<ItemId> out;
    for (ItemId id = 0; id < I::ID_LIMIT; ++id)
        if (can_recycle(id)) out.push_back(id);
    return out;
}
