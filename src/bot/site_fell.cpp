#include "bot/site_fell.h"

#include <algorithm>
#include <cstdlib>

#include "planet/vox.h"

bool SiteFell::_foot(const BotHouse::BlockReader& read, const GridCell& c) {
    return Vox::is_log(BlockId(read(c.face, c.i, c.j, c.y))) &&
           !Vox::is_log(BlockId(read(c.face, c.i, c.j, c.y - 1)));
}

std::vector<GridCell> SiteFell::_feet(const BotHouse::BlockReader& read, const SiteEarth& earth, int floor) {
    std::vector<GridCell> feet;
    const auto add = [&feet](const GridCell& c) {
        if (std::find(feet.begin(), feet.end(), c) == feet.end()) feet.push_back(c);
    };
    for (const GridCell& c : earth.dig)
        if (_foot(read, c)) add(c);
    // A trunk just outside the ground whose crown hangs into the cut holds
    // those leaves: it is felled too, on the site's own ground level.
    // Each column of leaves is looked round once, from its lowest leaf.
    std::vector<GridCell> columns;
    for (const GridCell& c : earth.dig) {
        if (!Vox::is_leaves(BlockId(read(c.face, c.i, c.j, c.y)))) continue;
        const auto same = std::find_if(columns.begin(), columns.end(),
                                       [&c](const GridCell& k) { return k.i == c.i && k.j == c.j; });
        if (same == columns.end()) columns.push_back(c);
        else same->y = std::min(same->y, c.y);
    }
    for (const GridCell& c : columns) {
        for (int di = -CROWN_REACH; di <= CROWN_REACH; ++di)
            for (int dj = -CROWN_REACH; dj <= CROWN_REACH; ++dj)
                for (int y = floor + 1; y >= floor - 1; --y) {
                    const GridCell f{c.face, c.i + di, c.j + dj, y};
                    if (f.y < c.y && _foot(read, f)) add(f);
                }
    }
    return feet;
}

SiteFell::Cut SiteFell::count(const BotHouse::BlockReader& read, const SiteEarth& earth,
                              const std::vector<GridCell>& feet) {
    Cut out;
    out.trees = int(feet.size());
    for (const GridCell& c : earth.dig) {
        const BlockId id = BlockId(read(c.face, c.i, c.j, c.y));
        // Logs over a foot fall with it.
        if (Vox::is_log(id)) {
            const bool felled = std::any_of(feet.begin(), feet.end(), [&](const GridCell& f) {
                return f.face == c.face && f.i == c.i && f.j == c.j && f.y < c.y;
            });
            if (!felled) ++out.loose;
            continue;
        }
        if (!Vox::is_leaves(id)) continue;
        const bool held = std::any_of(feet.begin(), feet.end(), [&](const GridCell& f) {
            return f.face == c.face && std::abs(f.i - c.i) <= CROWN_REACH && std::abs(f.j - c.j) <= CROWN_REACH &&
                   c.y > f.y;
        });
        if (!held) ++out.loose;
    }
    // Each foot is a cut of its own.
    for (const GridCell& f : feet)
        if (std::find(earth.dig.begin(), earth.dig.end(), f) == earth.dig.end()) ++out.loose;
    return out;
}

int SiteFell::felled(const BotHouse::BlockReader& read, const SiteEarth& earth) {
    int n = 0;
    while (n < int(earth.dig.size()) && _foot(read, earth.dig[size_t(n)])) ++n;
    return n;
}

bool SiteFell::_firm_under_floor(const BotHouse::BlockReader& read, const SiteBlueprint& plan,
                                 const GridCell& site) {
    for (const auto& [a, b] : plan.ground)
        for (int y = site.y - 1; y >= site.y - 3; --y) {
            const BlockId id = BlockId(read(site.face, site.i + a, site.j + b, y));
            if (id == Vox::AIR) continue;
            if (id == Vox::WATER || Vox::is_leaves(id)) return false;
            break;
        }
    return true;
}

std::optional<SiteEarth> SiteFell::plan(const BotHouse::BlockReader& read, const BotHouse::TouchTest& may_touch,
                                        const SiteBlueprint& plan, const GridCell& site,
                                        const std::vector<glm::dvec3>& avoid, double spread, int relax) {
    if (!_firm_under_floor(read, plan, site)) return std::nullopt;
    auto earth = BotHouse::site_plan(read, may_touch, plan, site, avoid, true, spread, relax, CUT_CAP);
    if (!earth) return std::nullopt;
    const std::vector<GridCell> feet = _feet(read, *earth, site.y);
    const Cut cut = count(read, *earth, feet);
    if (cut.trees == 0 || cut.trees > MAX_TREES || cut.loose > LOOSE_LIMIT) return std::nullopt;
    // Feet first: each brings its trunk down and the crown goes with it.
    std::vector<GridCell> dig = feet;
    for (const GridCell& c : earth->dig)
        if (std::find(feet.begin(), feet.end(), c) == feet.end()) dig.push_back(c);
    earth->dig = std::move(dig);
    return earth;
}
