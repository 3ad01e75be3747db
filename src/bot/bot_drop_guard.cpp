// The edge of a drop, at low health: whatever the state holds W for (a walk,
// a run straight at food or a drop, a wiggle out of a snag, a flight), the
// body is not carried over an edge whose fall would leave it less health than
// a bot keeps. A bot at three health took three landings of one health each
// walking about for food, and the third killed it. The fall is judged as the
// hero's own rule judges it, with a jump under way adding its rise. A body
// already hanging out over the drop, its round foot on the rim, slips off at
// any step but one back onto the rim, whatever the column ahead holds.
#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/fall_rule.h"
#include "engine/core/log.h"
#include "engine/physics/character_body.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/player.h"

namespace {

// The column the body's next steps enter: its radius and a stride ahead.
constexpr double AHEAD = 0.7;
// Layers looked down for the landing; deeper is a fall no bot survives.
constexpr int DEEPEST = 24;
// A body hanging out over the drop steps back onto its rim within this
// cosine of the way back (about 50 degrees).
constexpr double RIM_BACK = 0.65;

}  // namespace

void Bot::_mind_the_drop() {
    if (!_p || !_body.key_held(engine::Key::W)) return;
    const engine::CharacterBody* feet = _p->body();
    if (!feet || !feet->is_on_floor()) return;
    const GridCell st = _ground.stand_now();
    if (st == BotPath::NO_CELL) return;
    const glm::dvec3 u = _body.up();
    glm::dvec3 fwd = _p->look().forward();
    fwd -= u * glm::dot(fwd, u);
    if (glm::length(fwd) < 1e-6) return;
    fwd = glm::normalize(fwd);
    // The fall over the edge into a column beside the stand: its layers, 0
    // for none (a wall, a step up or water below), and whether it costs
    // more health than a bot keeps.
    const auto deadly = [&](const GridCell& next, int& k) {
        k = 0;
        if (_ground.solid_at(next) || _ground.solid_at({next.face, next.i, next.j, next.y + 1})) return false;
        for (; k < DEEPEST; ++k) {
            const GridCell below{next.face, next.i, next.j, next.y - k - 1};
            if (_ground.block_at(below) == Vox::WATER) {
                k = 0;
                return false;
            }
            if (_ground.solid_at(below)) break;
        }
        if (k == 0) return false;
        const double metres =
            double(k) + (_body.jumping() ? FallRule::jump_rise(_p->jump_velocity, _p->gravity) : 0.0);
        const double hurt = k >= DEEPEST ? 1.0e9 : FallRule::hurt(metres, _p->gravity);
        return hurt > 0.0 && _p->health() - hurt < FallRule::HEALTH_LEFT;
    };
    // The jump off a ledge was chosen by the same fall rule, for its
    // column: held back there it would stand at the edge until it gave up.
    const auto hop_to = [this](const GridCell& c) {
        if (state != "hop") return false;
        const GridCell land = _builder->hop_landing();
        return land.face == c.face && land.i == c.i && land.j == c.j && land.y < c.y;
    };
    int k = 0;
    const auto stop = [&] {
        _body.key(engine::Key::W, false);
        _body.key(engine::Key::SHIFT, false);
        ++stats["edge_stops"];
        log_once("edge", engine::strf("здоровья %.0f - с обрыва в %d м не схожу", _p->health(), k), 60.0);
    };
    // The centre already out over the drop, the round foot on the rim: any
    // step but one back onto the rim slips off it, whatever lies ahead.
    const BlockCell own = Geom::block_at(_p->position_d());
    if (own.face != st.face || own.i != st.i || own.j != st.j) {
        glm::dvec3 back = BotGround::cell_centre(st) - _p->position_d();
        back -= u * glm::dot(back, u);
        const bool backing = glm::length(back) > 1e-6 && glm::dot(glm::normalize(back), fwd) > RIM_BACK;
        const GridCell under{own.face, own.i, own.j, st.y};
        if (!backing && !hop_to(under) && deadly(under, k)) {
            stop();
            return;
        }
    }
    const BlockCell at = Geom::block_at(_p->position_d() + fwd * AHEAD);
    const GridCell next{at.face, at.i, at.j, st.y};
    if (next.face == st.face && next.i == st.i && next.j == st.j) return;
    if (!hop_to(next) && deadly(next, k)) stop();
}
