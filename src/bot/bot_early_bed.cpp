// The house's bed goes in as soon as the floor under it and the walls at
// its sides stand, ahead of the rest of the walls. A bed set in makes the player's
// home point, and the night's bed is the home point's: with the bed left to
// the build's end, every night of the build was a walk to the town's bed,
// often more than 100 m off, and the same walk back in the morning.
#include <algorithm>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_crafter.h"
#include "items/items.h"
#include "planet/vox.h"

std::vector<GridCell> BotBuilder::_bed_corner(const GridCell& bed) const {
    // The planned floor under the bed's cell and round it, and the planned
    // walls at the bed's four sides: a bed's other half lies beside it,
    // across the line it is placed along, and would otherwise take a wall
    // cell still to be laid for good. The corner block diagonally off is
    // no such cell, and is often of a wood the bag lacks for a while.
    // The floor comes first: the walls stand on it.
    std::vector<GridCell> out;
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj)
            if (const GridCell floor{bed.face, bed.i + di, bed.j + dj, bed.y - 1}; _blk.contains(floor))
                out.push_back(floor);
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj)
            if (const GridCell side{bed.face, bed.i + di, bed.j + dj, bed.y};
                (di == 0) != (dj == 0) && _blk.contains(side))
                out.push_back(side);
    return out;
}

bool BotBuilder::_bed_place_stands(const GridCell& bed) const {
    for (const GridCell& c : _bed_corner(bed))
        if (!_seen_laid(c)) return false;
    // The bed lies on something, planned or not.
    return _seen_laid({bed.face, bed.i, bed.j, bed.y - 1});
}

const PlanProp* BotBuilder::_early_bed_due() const {
    if (_early_bed_off || _early_bed_tries >= EARLY_BED_TRIES) return nullptr;
    if (_bp.site != _home.site || _bp.role != _home.role) return nullptr;
    const PlanProp* bed = _prop_by_tag("bed");
    if (!bed || bed->late || _props_bad.contains(bed->tag) || _guard_kept(bed->cell) ||
        _prop_at(bed->cell, bed->item))
        return nullptr;
    return bed;
}

GridCell BotBuilder::_bed_corner_pick(int phase) const {
    // The bed's corner first: laid in plan order it waits for the whole
    // floor and half the first course, and the house's first nights were
    // walks to the town's bed and back.
    const PlanProp* bed = _early_bed_due();
    if (!bed) return NO_CELL;
    // A cell dropped from the plan's list as unplaceable stays dropped.
    for (const GridCell& c : _bed_corner(bed->cell))
        if (_buildable_now(c, phase) && std::find(_cells.begin(), _cells.end(), c) != _cells.end()) return c;
    return NO_CELL;
}

std::vector<int> BotBuilder::_bed_corner_lacks() const {
    std::vector<int> out;
    const PlanProp* bed = _early_bed_due();
    if (!bed) return out;
    for (const GridCell& c : _bed_corner(bed->cell)) {
        const int b = _planned(c);
        if (!_seen_laid(c) && !_have_block(b) && std::find(out.begin(), out.end(), b) == out.end()) out.push_back(b);
    }
    return out;
}

bool BotBuilder::_bed_corner_bricks() {
    // Stone bricks are cut from cobble at the table; laid in plan order, the
    // bag's cobble went into the floor and the quarry, and the corner's two
    // walls waited for the next trip.
    const std::vector<int> lacks = _bed_corner_lacks();
    if (std::find(lacks.begin(), lacks.end(), int(Vox::STONE_BRICK)) == lacks.end()) return false;
    if (_b.crafter().count(Vox::COBBLE) < 4) return false;
    return _get_material(Vox::STONE_BRICK, 1);
}

bool BotBuilder::_early_bed() {
    const PlanProp* bed = _early_bed_due();
    if (!bed || !_bed_place_stands(bed->cell)) return false;
    if (!_bed_half_free(*bed)) return _bed_half_blocked(*bed, true);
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
