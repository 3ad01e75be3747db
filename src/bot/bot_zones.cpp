/*
 * Turns house and shelter plans into boxes on the grid and tells whether a cell lies in one. Both
 * questions go through _gather first, which rebuilds the shared list at intervals from this bot's
 * site, its shelters and, online, the board's records; _inside then scans that list.
 */
#include "bot/bot_zones.h"

#include <algorithm>

#include "bot/bot.h"
#include "bot/bot_home_file.h"
#include "bot/bot_options.h"
#include "bot/bot_plans.h"

namespace {

constexpr double ZONES_EVERY = 10.0;

}  // namespace

BotZones::Zone BotZones::zone_of(const std::string& role, const GridCell& site) {
    // The bounds start inverted, so a role without ground cells gives a box that holds no cell.
    int a0 = 1 << 30, a1 = -(1 << 30), b0 = 1 << 30, b1 = -(1 << 30);
    for (const auto& [a, b] : BotPlans::ground_cells(role)) {
        a0 = std::min(a0, a);
        a1 = std::max(a1, a);
        b0 = std::min(b0, b);
        b1 = std::max(b1, b);
    }
    // Offsets a from -2 to 3 at site.i 100 give i from 97 to 104, both ends included.
    return {site.face, site.i + a0 - 1, site.j + b0 - 1, site.i + a1 + 1, site.j + b1 + 1};
}

void BotZones::_gather(Bot& bot, const GridCell& site, const std::vector<GridCell>& shelters) const {
    // Between gathers the site and shelters passed in are ignored: a change to them counts at once
    // only after expire(). A clock behind the last gather also forces a new one.
    if (bot.now() - _zones_t <= ZONES_EVERY && _zones_t <= bot.now()) return;
    _zones_t = bot.now();
    _zones.clear();
    _own_first = site != BotPlans::NO_CELL;
    if (_own_first) _zones.push_back(zone_of(bot.options().role, site));
    for (const GridCell& s : shelters) _zones.push_back(zone_of("shelter", s));
    if (!bot.options().offline)
        for (const engine::Json& r : bot.board().others(bot.options().bot_name, bot.server_key(), bot.planet_index())) {
            const std::string role = r.value("role", std::string());
            if (const auto it = r.find("site"); it != r.end() && BotSetup::is_role(role))
                if (const auto s = BotHomeFile::record_cell(*it)) _zones.push_back(zone_of(role, *s));
            if (const auto it = r.find("shelters"); it != r.end() && it->is_array())
                for (const engine::Json& e : *it)
                    if (const auto s = BotHomeFile::record_cell(e)) _zones.push_back(zone_of("shelter", *s));
        }
}

bool BotZones::_inside(const GridCell& c, size_t from) const {
    for (size_t k = from; k < _zones.size(); ++k) {
        const Zone& z = _zones[k];
        if (z.face == c.face && c.i >= z.i0 && c.i <= z.i1 && c.j >= z.j0 && c.j <= z.j1) return true;
    }
    return false;
}

bool BotZones::protects(Bot& bot, const GridCell& site, const std::vector<GridCell>& shelters,
                        const GridCell& c) const {
    _gather(bot, site, shelters);
    return _inside(c, 0);
}

bool BotZones::protects_others(Bot& bot, const GridCell& site, const std::vector<GridCell>& shelters,
                               const GridCell& c) const {
    _gather(bot, site, shelters);
    // Only index 0 is skipped, so the bot's own shelters still count.
    return _inside(c, _own_first ? 1 : 0);
}
