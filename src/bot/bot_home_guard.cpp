// A home that a crashed shuttle's guard keeps in part: the ground where the
// guard would rise (a lying body's waking reach) or shoot (a risen robot's
// circle) is out of bounds until the wreck burns down, but the rest of the
// house is not. The cells a stand outside that ground reaches are built;
// the cells, cuts and props within wait for the burn-down.
#include <array>
#include <utility>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_ground.h"
#include "bot/bot_house.h"
#include "bot/bot_plans.h"
#include "player/player.h"
#include "props/placed_prop.h"

namespace {

// A block goes in from a stand three columns off and more (the hand
// reaches farther): the stands looked for round a cell inside the kept
// ground, straight and aslant.
constexpr std::array<std::pair<int, int>, 8> WORK_FROM{
    {{3, 0}, {-3, 0}, {0, 3}, {0, -3}, {2, 2}, {2, -2}, {-2, 2}, {-2, -2}}};

}  // namespace

std::optional<glm::dvec3> BotBuilder::_guard_stand(const GridCell& c) const {
    const glm::dvec3 at = BotGround::cell_centre(c);
    if (_b.walk_barred(at, "").empty()) return at;
    for (const auto& [di, dj] : WORK_FROM) {
        const glm::dvec3 p = BotGround::cell_centre({c.face, c.i + di, c.j + dj, c.y});
        if (_b.walk_barred(p, "").empty()) return p;
    }
    return std::nullopt;
}

bool BotBuilder::_guard_kept(const GridCell& c) const { return _use_waits(c) || !_guard_stand(c).has_value(); }

bool BotBuilder::_use_waits(const GridCell& c) const {
    const auto it = _use_wait.find(c);
    return it != _use_wait.end() && it->second > _b.now();
}

bool BotBuilder::_walk_refused(const GridCell& c) const {
    return !_b.walk_barred(BotGround::cell_centre(c), "").empty();
}

bool BotBuilder::_guard_holds(const std::vector<GridCell>& missing) const {
    for (const GridCell& c : missing)
        if (_guard_kept(c)) return true;
    return false;
}

bool BotBuilder::_go_round_guard() {
    Player* p = _b.player();
    if (!p) return false;
    // The same walk started from the same stand got nowhere: the bot
    // gathers instead of walking it again and again.
    const GridCell here = _b.ground().stand_now();
    if (here == _round_from) return false;
    const glm::dvec3 me = p->position_d();
    const int phase = _phase_now();
    double best_d = 1.0e18;
    std::optional<glm::dvec3> best;
    for (const GridCell& c : _missing()) {
        if (_phase_of(c) > phase || !_have_block(_planned(c)) || !_supported(c)) continue;
        const glm::dvec3 at = BotGround::cell_centre(c);
        const double d = glm::distance(at, me);
        if (d >= best_d) continue;
        // The walk ends beside the cell, outside the kept ground.
        if (const auto stand = _guard_stand(c)) {
            best_d = d;
            best = stand;
        }
    }
    if (!best) return false;
    _round_from = here;
    _b.log_once("home_guard_edge", "у дома охрана челнока - строю с того края, куда она не достаёт", 60.0);
    _b.walker().go_wide(*best, "", 2.0);
    return true;
}
