// The house's bed goes in as soon as the floor under it and the walls at
// its sides stand, ahead of the rest of the walls. A bed set in makes the player's
// home point, and the night's bed is the home point's: with the bed left to
// the build's end, every night of the build was a walk to the town's bed,
// often more than 100 m off, and the same walk back in the morning.
#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_crafter.h"
#include "items/items.h"

bool BotBuilder::_bed_place_stands(const GridCell& bed) const {
    // The planned floor under the bed's cell and round it, and the planned
    // walls at the bed's four sides: a bed's other half lies beside it,
    // across the line it is placed along, and would otherwise take a wall
    // cell still to be laid for good. The corner block diagonally off is
    // no such cell, and is often of a wood the bag lacks for a while.
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj) {
            const GridCell floor{bed.face, bed.i + di, bed.j + dj, bed.y - 1};
            if (_blk.contains(floor) && !_seen_solid(floor)) return false;
            const GridCell side{bed.face, bed.i + di, bed.j + dj, bed.y};
            if ((di == 0) != (dj == 0) && _blk.contains(side) && !_seen_solid(side)) return false;
        }
    // The bed lies on something, planned or not.
    return _seen_solid({bed.face, bed.i, bed.j, bed.y - 1});
}

bool BotBuilder::_early_bed() {
    if (_early_bed_off || _early_bed_tries >= EARLY_BED_TRIES) return false;
    if (_bp.site != _home.site || _bp.role != _home.role) return false;
    const PlanProp* bed = _prop_by_tag("bed");
    if (!bed || bed->late || _props_bad.contains(bed->tag) || _guard_kept(bed->cell) ||
        _prop_at(bed->cell, bed->item))
        return false;
    if (!_bed_place_stands(bed->cell)) return false;
    const int serial = _b.serial();
    if (_b.crafter().count(bed->item) <= 0) {
        // Made from what the bag holds, or not yet: no errand for it ahead
        // of the walls.
        const int res = _b.crafter().craft_item(bed->item);
        if (res == 1 && _b.serial() != serial) {
            ++_early_bed_tries;
            return true;
        }
        if (res != 0 || _b.crafter().count(bed->item) <= 0) return false;
    }
    ++_early_bed_tries;
    _start_prop(bed, true);
    return _b.serial() != serial;
}
