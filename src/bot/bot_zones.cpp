// Protected zones: the ground of every bot's house and shelters, its own and,
// online, those the other bots on the same server and planet publish. No
// digging, felling, quarrying or sand work touches a protected cell.
#include <algorithm>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_home_file.h"
#include "bot/bot_options.h"

namespace {

constexpr double ZONES_EVERY = 10.0;

std::optional<GridCell> cell_of(const engine::Json& v) {
    if (!v.is_array() || v.size() != 4) return std::nullopt;
    for (const auto& n : v)
        if (!n.is_number_integer()) return std::nullopt;
    const GridCell c{v[0].get<int>(), v[1].get<int>(), v[2].get<int>(), v[3].get<int>()};
    if (!BotHomeFile::on_grid(c)) return std::nullopt;
    return c;
}

}  // namespace

BotBuilder::Zone BotBuilder::_zone_of(const std::string& role, const GridCell& site) {
    int a0 = 1 << 30, a1 = -(1 << 30), b0 = 1 << 30, b1 = -(1 << 30);
    for (const auto& [a, b] : BotPlans::ground_cells(role)) {
        a0 = std::min(a0, a);
        a1 = std::max(a1, a);
        b0 = std::min(b0, b);
        b1 = std::max(b1, b);
    }
    return {site.face, site.i + a0 - 1, site.j + b0 - 1, site.i + a1 + 1, site.j + b1 + 1};
}

bool BotBuilder::_protected(const GridCell& c) const {
    if (_b.now() - _zones_t > ZONES_EVERY || _zones_t > _b.now()) {
        _zones_t = _b.now();
        _zones.clear();
        if (_site != NO_CELL) _zones.push_back(_zone_of(_b.role(), _site));
        for (const GridCell& s : _shelters) _zones.push_back(_zone_of("shelter", s));
        if (!_b.options().offline)
            for (const engine::Json& r : _b.board().others(_b.bot_name(), _b.server_key(), _b.planet_index())) {
                const std::string role = r.value("role", std::string());
                if (const auto it = r.find("site"); it != r.end() && BotSetup::is_role(role))
                    if (const auto s = cell_of(*it)) _zones.push_back(_zone_of(role, *s));
                if (const auto it = r.find("shelters"); it != r.end() && it->is_array())
                    for (const engine::Json& e : *it)
                        if (const auto s = cell_of(e)) _zones.push_back(_zone_of("shelter", *s));
            }
    }
    for (const Zone& z : _zones)
        if (z.face == c.face && c.i >= z.i0 && c.i <= z.i1 && c.j >= z.j0 && c.j <= z.j1) return true;
    return false;
}
