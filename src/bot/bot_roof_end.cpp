// A gable end's roof cell is laid from the attic, through the roof cells
// beside it still open up to the ridge: under the rest of the roof the
// attic is a crawl space a layer high, with room to stand only beneath the
// ridge. Laid first (after a restart, a night, or in another order), those
// inner cells shut the end in, seen from then on only from outside, and
// where the land beyond the gable falls away no stand nor scaffold reaches
// up to it. A player takes the inner blocks out again, from the ridge down
// to the end's row (along the ridge for its own end), lays the end from the
// attic and puts them back. So does the bot, once for each end cell, and
// only with the planks for all of them in the bag: a block dug out may drop
// outside the house.

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_plans.h"
#include "engine/core/log.h"
#include "planet/vox.h"

bool BotBuilder::_open_roof_beside(const GridCell& t) {
    if (_site == NO_CELL || t.face != _site.face || !_bp.big || !BotPlans::is_gable(_bp.role)) return false;
    const PlanOffset o{t.i - _site.i, t.j - _site.j, t.y - _site.y};
    constexpr int LAST = BotPlans::BIG_W - 1, RIDGE = BotPlans::BIG_D / 2;
    if ((o.a != 0 && o.a != LAST) || o.b < 0 || o.b >= BotPlans::BIG_D || o.h != BotPlans::GABLE[o.b]) return false;
    if (_planned(t) != Vox::PLANKS || _roof_opened.contains(t)) return false;
    const auto hatch = [](int a) {
        for (const auto& [ha, hb] : BotPlans::HATCH)
            if (ha == a && hb == RIDGE) return true;
        return false;
    };
    const int inner_a = o.a == 0 ? 1 : LAST - 1, inward = o.a == 0 ? 1 : -1;
    const auto laid = [this](const GridCell& c) {
        return _still_planned(c) && _planned(c) == Vox::PLANKS && _b.ground().block_at(c) == Vox::PLANKS;
    };
    std::vector<GridCell> open;
    if (o.b == RIDGE) {
        // The ridge's end is seen in a jump from the first stand under the
        // ridge, along the ridge: over a hatch that stand lies past it, and
        // the ridge over the hatch and over that stand (room for the jump)
        // comes out too, nearest the stand first.
        int a = inner_a;
        while (hatch(a)) a += inward;
        for (; a != o.a; a -= inward) {
            const GridCell c = BotPlans::cell(_site, a, RIDGE, o.h);
            if (laid(c)) open.push_back(c);
        }
    } else {
        // The inner column's roof cells from the ridge out to the end's row,
        // each one seen from the room the one before left. The crawl space
        // beside a hatch is walked into from nowhere: the end stays as it is.
        if (hatch(inner_a)) return false;
        const int step = o.b < RIDGE ? -1 : 1;
        for (int b = RIDGE;; b += step) {
            const GridCell c = BotPlans::cell(_site, inner_a, b, BotPlans::GABLE[b]);
            if (laid(c)) open.push_back(c);
            if (b == o.b) break;
        }
    }
    const GridCell beside = BotPlans::cell(_site, inner_a, o.b, o.h);
    if (open.empty() || open.back() != beside) return false;
    // Planks to lay them all again and the end too, or logs to saw into them.
    const int want = int(open.size()) + 1;
    if (_spare(Vox::PLANKS) + 4 * _spare(Vox::LOG) < want) return false;
    _roof_opened.insert(t);
    _b.log(engine::strf("край крыши %d,%d,%d не достать - снимаю %d бл. крыши рядом и ставлю его с чердака", o.a, o.b,
                         o.h, int(open.size())));
    // Straight back to the build, no round for the drops: the end and then
    // the inner cells are laid from the attic.
    _start_dig(std::move(open), "build");
    return true;
}
