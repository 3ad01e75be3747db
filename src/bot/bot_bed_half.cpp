// The bed's other half. A bed set from its stand lies along the line from
// the stand to its cell, and the game lays its second half in a cell beside
// it, across that line, on either side; with neither free the hero's place
// is refused. The bot asks the game's own rule before it presses, and a
// scaffold of its own in such a cell (raised there to reach the outer wall
// above) is taken down first: pressing again and again changes nothing.
// At the build's end a loose block there is taken away as well.
#include <algorithm>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "engine/core/log.h"
#include "bot/bot_ground.h"
#include "items/items.h"
#include "net/net.h"
#include "planet/geom.h"
#include "player/block_placer.h"
#include "player/hero_hands.h"
#include "player/player.h"
#include "world/world.h"

std::vector<GridCell> BotBuilder::_bed_sides(const PlanProp& bed) const {
    std::vector<GridCell> out;
    if (bed.item != ItemIds::BED || bed.stand == NO_CELL) return out;
    const int di = bed.stand.i - bed.cell.i, dj = bed.stand.j - bed.cell.j;
    if ((di == 0) == (dj == 0)) return out;
    const int si = di == 0 ? 1 : 0, sj = di == 0 ? 0 : 1;
    for (int k : {1, -1}) out.push_back({bed.cell.face, bed.cell.i + si * k, bed.cell.j + sj * k, bed.cell.y});
    return out;
}

bool BotBuilder::_bed_half_free(const PlanProp& bed) const {
    const std::vector<GridCell> sides = _bed_sides(bed);
    Player* p = _b.player();
    if (sides.empty() || !p || !p->hands()) return true;
    const BlockPlacer& rule = p->hands()->placer();
    return std::any_of(sides.begin(), sides.end(), [&rule](const GridCell& c) {
        return rule.bed_cell_free(Geom::block_center(c.face, c.i, c.j, c.y));
    });
}

bool BotBuilder::_bed_waits() const {
    const PlanProp* bed = _prop_by_tag("bed");
    return bed && !bed->late && !_props_bad.contains(bed->tag) && !_prop_at(bed->cell, bed->item) &&
           !_bed_half_free(*bed);
}

bool BotBuilder::_bed_half_blocked(const PlanProp& bed, bool early) {
    if (_bed_half_free(bed)) return false;
    std::erase_if(_scaffold, [this](const GridCell& c) { return !_b.ground().solid_at(c); });
    std::vector<GridCell> ours;
    for (const GridCell& s : _bed_sides(bed))
        if (std::find(_scaffold.begin(), _scaffold.end(), s) != _scaffold.end() && !_dig_bad.contains(s))
            ours.push_back(s);
    if (!ours.empty()) {
        _b.log("убираю подмости с места кровати");
        _start_dig(std::move(ours), "");
        return true;
    }
    // Nothing of its own to clear: the early bed waits for the walls' end.
    // At the end a loose block there (a stray drop of the quarry, a block
    // someone set down) is dug out like the earthworks' foreign blocks, so
    // long as it is no block of the house and lies in no claim closed to the
    // bot; only what cannot be taken gives the bed up, without a refused press.
    if (early) return false;
    const auto lacks_tool = [this](const GridCell& s) {
        const int id = _b.ground().block_at(s);
        return !Items::required_kind(id).empty() && _b.crafter().tool_for(id) < 0;
    };
    // One free side is all the game asks for.
    for (const GridCell& s : _bed_sides(bed))
        if (_bed_block_takeable(s) && !lacks_tool(s)) {
            _b.log("убираю чужой блок с места кровати");
            _start_dig({s}, "");
            return true;
        }
    // A block there that wants a tool the bag lacks: the tool is made (or
    // its errand begun) as a dig would; with nothing to make it from, the
    // bed waits for it. Dug without it, the cell failed and the bed was
    // given up for good.
    bool waits = false;
    for (const GridCell& s : _bed_sides(bed)) {
        if (!_bed_block_takeable(s) || !lacks_tool(s)) continue;
        const int serial = _b.serial();
        const bool made = _make_tool(std::string(Items::required_kind(_b.ground().block_at(s))));
        if (made && _b.serial() != serial) return true;
        if (!lacks_tool(s)) {
            _b.log("убираю чужой блок с места кровати");
            _start_dig({s}, "");
            return true;
        }
        waits = true;
    }
    if (waits) return false;
    _props_bad.insert(bed.tag);
    _b.log(engine::strf("ОТЧЁТ: не смог поставить «%s» (рядом нет второй свободной клетки)",
                         std::string(Items::name_of(bed.item)).c_str()));
    return false;
}

bool BotBuilder::_bed_block_takeable(const GridCell& c) const {
    const int id = _b.ground().block_at(c);
    if (!Vox::is_solid(BlockId(id)) || id == Vox::BEDROCK || _dig_bad.contains(c) || _blk.contains(c)) return false;
    const World* w = _b.world();
    const Net* net = _b.net();
    if (!w || !net || !_b.online()) return true;
    const int64_t owner = w->claim_owner_at(BotGround::cell_centre(c));
    return owner == 0 || net->may_use_of(owner);
}
