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

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_plans.h"
#include "engine/core/log.h"
#include "planet/vox.h"

namespace {

constexpr int OPEN_TRIES = 3;

}  // namespace

bool BotBuilder::_open_roof_beside(const GridCell& t) {
    if (_site == NO_CELL || t.face != _site.face || !_bp.big || !BotPlans::is_gable(_bp.role)) return false;
    const PlanOffset o{t.i - _site.i, t.j - _site.j, t.y - _site.y};
    constexpr int LAST = BotPlans::BIG_W - 1, RIDGE = BotPlans::BIG_D / 2;
    if ((o.a != 0 && o.a != LAST) || o.b < 0 || o.b >= BotPlans::BIG_D || o.h != BotPlans::GABLE[o.b]) return false;
    const auto tried = _roof_opened.find(t);
    if (_planned(t) != Vox::PLANKS || (tried != _roof_opened.end() && tried->second >= OPEN_TRIES)) return false;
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
    } else if (hatch(inner_a)) {
        // The crawl space beside a hatch is walked into from nowhere: the
        // end is seen in a jump from the top stair instead, once the roof
        // cells across that sight line come out, nearest the stair first.
        open = _roof_across_stair_sight(o);
    } else {
        // The inner column's roof cells from the ridge out to the end's row,
        // each one seen from the room the one before left.
        const int step = o.b < RIDGE ? -1 : 1;
        for (int b = RIDGE;; b += step) {
            const GridCell c = BotPlans::cell(_site, inner_a, b, BotPlans::GABLE[b]);
            if (laid(c)) open.push_back(c);
            if (b == o.b) break;
        }
    }
    const GridCell beside = BotPlans::cell(_site, inner_a, o.b, o.h);
    if (open.empty() || (!hatch(inner_a) && open.back() != beside)) return false;
    // Planks to lay them all again and the end too, or logs to saw into them.
    const int want = int(open.size()) + 1;
    if (_spare(Vox::PLANKS) + 4 * _spare(Vox::LOG) < want) return false;
    ++_roof_opened[t];
    for (const GridCell& c : open) _roof_sight[c] = t;
    _b.log(engine::strf("край крыши %d,%d,%d не достать - снимаю %d бл. крыши рядом и ставлю его с чердака", o.a, o.b,
                         o.h, int(open.size())));
    // Straight back to the build, no round for the drops: the end and then
    // the inner cells are laid from the attic.
    _start_dig(std::move(open), "build");
    return true;
}

std::vector<GridCell> BotBuilder::_roof_across_stair_sight(const PlanOffset& end) const {
    // In the plan's own frame, a metre a cell: over a house this small the
    // planet's curve is far below a block. The eye is the top stair's in a
    // jump; the sight lines run to points spread over the top of the gable
    // wall under the end, so that the aim finds one clear of the corners.
    constexpr double STEP = 0.05;
    constexpr double SPREAD[] = {0.2, 0.5, 0.8};
    const PlanOffset top = std::end(BotPlans::STAIRS)[-1];
    const glm::dvec3 eye{top.a + 0.5, top.b + 0.5, top.h + 1 + _b.body().eye_h() + JUMP_RISE};
    std::vector<std::pair<double, GridCell>> hit;
    for (double u : SPREAD)
        for (double v : SPREAD) {
            const glm::dvec3 aim{end.a + u, end.b + v, end.h + 0.02};
            const double len = glm::distance(eye, aim);
            for (double d = 0.0; d < len; d += STEP) {
                const glm::dvec3 p = eye + (aim - eye) * (d / len);
                const PlanOffset c{int(std::floor(p.x)), int(std::floor(p.y)), int(std::floor(p.z))};
                if (c.a == end.a && c.b == end.b && c.h == end.h) break;
                const GridCell g = BotPlans::cell(_site, c.a, c.b, c.h);
                if (c.b < 0 || c.b >= BotPlans::BIG_D || c.h != BotPlans::GABLE[c.b]) continue;
                if (!_still_planned(g) || _planned(g) != Vox::PLANKS || _b.ground().block_at(g) != Vox::PLANKS)
                    continue;
                bool seen = false;
                for (auto& [at, h] : hit)
                    if (h == g) {
                        at = std::min(at, d);
                        seen = true;
                    }
                if (!seen) hit.push_back({d, g});
            }
        }
    std::stable_sort(hit.begin(), hit.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<GridCell> out;
    for (const auto& [d, g] : hit) out.push_back(g);
    return out;
}
