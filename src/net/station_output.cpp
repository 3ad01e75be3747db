#include "net/station_output.h"

#include <algorithm>
#include <optional>

#include "items/item_catalogue.h"
#include "items/recipe_table.h"
#include "items/recycler.h"
#include "planet/vox.h"
#include "world/item_ids.h"

namespace {

// The recipe rows a station runs, by its prop's kind; none for the recycler,
// whose jobs take things apart instead.
std::optional<Station> rows_of(int64_t kind) {
    if (kind == Vox::FURNACE) return Station::FURNACE;
    if (kind == ItemIds::STOVE) return Station::STOVE;
    if (kind == Vox::CUTTER) return Station::CUTTER;
    return std::nullopt;
}

}  // namespace

bool StationOutput::is_station(int64_t kind) { return kind == ItemIds::RECYCLER || rows_of(kind).has_value(); }

bool StationOutput::yields(int64_t kind, const DecodedJob& job, int64_t item, int64_t n) {
    if (!is_station(kind) || n <= 0) return false;
    if (kind != ItemIds::RECYCLER) {
        if (item != job.out || n > job.count) return false;
        // The filed job is only the sender's word: it counts for what one of
        // the station's own rows turns out, in at most that row's count.
        const Station station = *rows_of(kind);
        for (const Recipe& row : RecipeTable::recipes())
            if (row.station == station && row.out == item && n <= row.count) return true;
        return false;
    }
    if (n > Recycler::max_units(ItemId(job.out))) return false;
    for (const RecyclePart& part : Recycler::parts_of(ItemId(job.out))) {
        // A group part comes out as the group's first member.
        const std::span<const ItemId> members = ItemCatalogue::group_of(part.item);
        const int64_t given = members.empty() ? part.item : members.front();
        if (given == item) return true;
    }
    return false;
}

int64_t StationOutput::most(int64_t kind, int64_t out) {
    if (kind == ItemIds::RECYCLER) return Recycler::max_units(ItemId(out));
    const std::optional<Station> station = rows_of(kind);
    int64_t m = 0;
    if (station)
        for (const Recipe& row : RecipeTable::recipes())
            if (row.station == *station && row.out == out) m = std::max<int64_t>(m, row.count);
    return m;
}
