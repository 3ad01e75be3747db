#include "net/station_output.h"

#include "items/item_catalogue.h"
#include "items/recycler.h"
#include "planet/vox.h"
#include "world/item_ids.h"

bool StationOutput::is_station(int64_t kind) {
    return kind == Vox::FURNACE || kind == ItemIds::STOVE || kind == Vox::CUTTER || kind == ItemIds::RECYCLER;
}

bool StationOutput::yields(int64_t kind, const DecodedJob& job, int64_t item, int64_t n) {
    if (!is_station(kind) || n <= 0) return false;
    if (kind != ItemIds::RECYCLER) return item == job.out && n <= job.count;
    if (n > Recycler::max_units(ItemId(job.out))) return false;
    for (const RecyclePart& part : Recycler::parts_of(ItemId(job.out))) {
        // A group part comes out as the group's first member.
        const std::span<const ItemId> members = ItemCatalogue::group_of(part.item);
        const int64_t given = members.empty() ? part.item : members.front();
        if (given == item) return true;
    }
    return false;
}

bool StationOutput::filed(const std::map<std::string, int64_t>& state, int64_t account, int64_t kind, int64_t item,
                          int64_t n) {
    if (account == 0) return false;
    const std::string prefix = JobCode::prefix(account);
    for (auto it = state.lower_bound(prefix); it != state.end() && it->first.rfind(prefix, 0) == 0; ++it) {
        const std::optional<DecodedJob> job = JobCode::decode(it->second);
        if (job && yields(kind, *job, item, n)) return true;
    }
    return false;
}
