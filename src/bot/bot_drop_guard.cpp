// The edge of a drop, at low health: whatever the state holds W for (a walk,
// a run straight at food or a drop, a wiggle out of a snag, a flight), the
// body is not carried over an edge whose fall would leave it less health than
// a bot keeps. A bot at three health took three landings of one health each
// walking about for food, and the third killed it. The fall is judged as the
// hero's own rule judges it, with a jump under way adding its rise.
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
    const BlockCell at = Geom::block_at(_p->position_d() + glm::normalize(fwd) * AHEAD);
    const GridCell next{at.face, at.i, at.j, st.y};
    if (next.face == st.face && next.i == st.i && next.j == st.j) return;
    // A wall or a step up ahead is no edge.
    if (_ground.solid_at(next) || _ground.solid_at({next.face, next.i, next.j, next.y + 1})) return;
    // The jump off a ledge was chosen by the same fall rule, for this
    // column: held back here it would stand at the edge until it gave up.
    if (state == "hop") {
        const GridCell land = _builder->hop_landing();
        if (land.face == next.face && land.i == next.i && land.j == next.j && land.y < next.y) return;
    }
    int k = 0;
    for (; k < DEEPEST; ++k) {
        const GridCell below{next.face, next.i, next.j, next.y - k - 1};
        if (_ground.block_at(below) == Vox::WATER) return;
        if (_ground.solid_at(below)) break;
    }
    if (k == 0) return;
    const double metres = double(k) + (_body.jumping() ? FallRule::jump_rise(_p->jump_velocity, _p->gravity) : 0.0);
    const double hurt = k >= DEEPEST ? 1.0e9 : FallRule::hurt(metres, _p->gravity);
    const double health = _p->health();
    if (hurt <= 0.0 || health - hurt >= FallRule::HEALTH_LEFT) return;
    _body.key(engine::Key::W, false);
    _body.key(engine::Key::SHIFT, false);
    ++stats["edge_stops"];
    log_once("edge", engine::strf("здоровья %.0f - с обрыва в %d м не схожу", health, k), 60.0);
}
