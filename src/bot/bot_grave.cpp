// Graves: after a death with a full bag the bot walks back to its grave and
// strikes it until the grave gives its things back; a grave buried under
// blocks is dug free first, two cells at most.
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "engine/core/log.h"
#include "items/corpse.h"
#include "items/items.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "items/hand_prop.h"
#include "player/hero_hands.h"
#include "player/player.h"
#include "player/world_reach.h"
#include "world/block_ray.h"
#include "world/world.h"

namespace {

constexpr double OWN_NEAR = 3.0;      // a grave this near a death spot is the bot's own
constexpr double OTHER_MAX = 80.0;
constexpr double FIND_NEAR = 10.0;
constexpr double GIVE_UP = 1800.0;
constexpr double SKIP_NEAR = 2.0;
constexpr double NOT_THERE_AFTER = 3.0;
constexpr double RECOVER_MAX = 25.0;
constexpr double BURIED_AFTER = 6.0;
constexpr int DIGS_MAX = 2;
constexpr double DIG_MAX_T = 8.0;
// A grave under grass with no shovel: the bot goes for one (wood for its
// sticks, the work table) this many times, then gives the grave up.
constexpr int TOOL_ERRANDS_MAX = 3;
// An errand for a tool costs minutes: first the bot tries from nearer (the
// approach closes in to 1.1 m after 8 s), where a grave lying askew on a
// step may come under the aim past the block it leans into.
constexpr double ERRAND_AFTER = 12.0;

bool grave_under_aim(Player& p) {
    if (!p.hands()) return false;
    HandProp* prop = p.hands()->reach().pod_in_reach();
    return prop && prop->prop_kind() == HandProp::Kind::GRAVE;
}

}  // namespace

Corpse* Bot::_bot_corpse_near(const glm::dvec3& at, double r) {
    if (!_world) return nullptr;
    Corpse* best = nullptr;
    double best_score = 1.0e18;
    for (engine::Node* n : _world->children()) {
        auto* c = dynamic_cast<Corpse*>(n);
        if (!c || c->risen || c->is_queued_for_deletion()) continue;
        bool looted = false;
        for (const engine::NodeRef& l : _looted_corpses) looted = looted || l.get() == c;
        if (looted) continue;
        const glm::dvec3 pos = c->position_d();
        if (_corpse_given_up(pos)) continue;
        bool own = false;
        for (const auto& [spot, t] : _death_list) own = own || glm::distance(spot, pos) <= OWN_NEAR;
        const double d = glm::distance(pos, at);
        if (d > (own ? r : OTHER_MAX) || !_rad_ok(pos)) continue;
        const double score = own ? d - 1000.0 : d;
        if (score < best_score) {
            best_score = score;
            best = c;
        }
    }
    return best;
}

bool Bot::_corpse_given_up(const glm::dvec3& p) const {
    for (const auto& [spot, until] : _corpse_skip)
        if (until > _now && glm::distance(spot, p) <= SKIP_NEAR) return true;
    return false;
}

void Bot::_give_up_corpse(const glm::dvec3& p) { _corpse_skip.emplace_back(p, _now + GIVE_UP); }

void Bot::_corpse_done(const glm::dvec3& p, bool ok) {
    _rec_hit = false;
    _rec_digs = 0;
    _rec_tool_errands = 0;
    _rec_dig = BotPath::NO_CELL;
    _body.release_all();
    std::erase_if(_death_list, [&p](const auto& e) { return glm::distance(e.first, p) <= OWN_NEAR; });
    if (!ok) _give_up_corpse(p);
    _corpse_pending = false;
    publish();
    next();
}

bool Bot::_recover_step() {
    // Rung 2 of the ladder: a grave waits with the bot's things.
    if (!_corpse_pending || !_p) return false;
    if (_corpse_given_up(_corpse_pos)) {
        _corpse_pending = false;
        return false;
    }
    // A grave in a ruin's radiation is judged as a crate trip is: the walk
    // in, the search and the walk out must leave the safe margin of health.
    // Walked to regardless, it drove the bot into the zone, where the search
    // (which takes no grave with an unsafe dose) then found nothing.
    const std::vector<BotRadiation::Zone> zones = _ruin_zones();
    const double trip = BotRadiation::trip_dose(_p->position_d(), _corpse_pos, zones);
    if (!BotRadiation::ok(_corpse_pos, zones) || (trip > 0.0 && trip > _p->health() - BotRadiation::RAD_SAFE)) {
        log(engine::strf("ОТЧЁТ: тело в руинах, но радиация туда и обратно - около %.0f здоровья: не пойду, вещи пропали",
                         trip));
        _corpse_done(_corpse_pos, false);
        return true;
    }
    if (glm::distance(_p->position_d(), _corpse_pos) <= OWN_NEAR) {
        enter("recover");
        return true;
    }
    _walker.go_to(_corpse_pos, "recover", OWN_NEAR);
    return state == "goto";
}

void Bot::_do_recover(double delta) {
    const double t = _state_t;
    Corpse* c = _bot_corpse_near(_corpse_pos, FIND_NEAR);
    if (!c) {
        _body.mouse(false);
        if (_rec_hit) {
            log("обыскал тело, вещи у меня");
            _corpse_done(_corpse_pos, true);
        } else if (t > NOT_THERE_AFTER) {
            log("ОТЧЁТ: тела у места гибели не нашёл - вещи пропали");
            _corpse_done(_corpse_pos, true);
        }
        return;
    }
    const glm::dvec3 cp = c->position_d();
    if (t > RECOVER_MAX) {
        _looted_corpses.emplace_back(c);
        log("ОТЧЁТ: не смог обыскать тело");
        _corpse_done(cp, false);
        return;
    }
    const glm::dvec3 up = _body.up();
    const glm::dvec3 cam = _p->camera_position();
    const glm::dvec3 me = _p->position_d();

    // Digging a cell off the grave: the hero's own hands with the best tool.
    if (_rec_dig != BotPath::NO_CELL) {
        _rec_dig_t += delta;
        const int blk = _ground.block_at(_rec_dig);
        if (!Vox::is_solid(BlockId(blk)) || _rec_dig_t > DIG_MAX_T) {
            _rec_dig = BotPath::NO_CELL;
            _body.mouse(false);
            return;
        }
        const ItemId tool = _crafter.tool_for(blk);
        if (tool >= 0) _crafter.hold(tool);
        else _crafter.hold_hand();
        _body.key(engine::Key::W, false);
        const glm::dvec3 to = BotGround::cell_centre(_rec_dig) - cam;
        const bool aimed = _body.turn_aim(to, delta);
        _p->update_target();
        const bool on = aimed && _p->look().target() && _p->look().target()->block == _rec_dig;
        _body.mouse(on);
        return;
    }

    const glm::dvec3 aim = cp + up * (0.3 + 0.2 * std::sin(2.0 * t)) - cam;
    glm::dvec3 flat = aim - up * glm::dot(aim, up);
    glm::dvec3 away = me - cp;
    away -= up * glm::dot(away, up);
    const double fl = glm::length(flat);

    // Buried: the block in the way of the grave, or the one lying on it.
    if (t > BURIED_AFTER && !_rec_hit && _rec_digs < DIGS_MAX && fl < 3.5) {
        const GridCell over = Geom::block_at(cp + up * 0.35);
        GridCell cell = over;
        const glm::dvec3 to = cp + up * 0.3 - cam;
        if (auto hit = _world->raycast(cam, glm::normalize(to), glm::length(to))) cell = hit->block;
        const int in_way = _ground.block_at(cell);
        const bool sight_only = cell != over && !_ground.solid_at(over);
        const bool no_tool = !Items::required_kind(in_way).empty() && _crafter.tool_for(in_way) < 0;
        if (_ground.solid_at(cell) && (_builder->home_has(cell) || (sight_only && no_tool))) {
            // A block of the bot's own house is not dug out for a grave; one
            // only in the line of sight, not on the grave, that the hand
            // cannot take gets no errand: the bot goes nearer instead.
            _rec_digs = DIGS_MAX;
        } else if (_ground.solid_at(cell) && (!no_tool || t > ERRAND_AFTER)) {
            const int blk = in_way;
            const RecTool ready = _rec_tool_for(cp, blk);
            if (ready == RecTool::AWAY) return;
            if (ready == RecTool::NONE) {
                // Struck with a bare hand the grass only says it wants a
                // shovel, for the rest of the search and every search after.
                _looted_corpses.emplace_back(c);
                log(engine::strf("ОТЧЁТ: тело засыпано («%s»), а копать нечем - бросаю, вещи пропали",
                                 std::string(Vox::name(BlockId(blk))).c_str()));
                _corpse_done(cp, false);
                return;
            }
            ++_rec_digs;
            log("тело засыпано - откапываю");
            _body.mouse(false);
            _rec_dig = cell;
            _rec_dig_t = 0.0;
            return;
        }
    }
    // Standing on the grave: step off it first.
    if (fl < 0.9) {
        _body.mouse(false);
        _body.turn_to(glm::dot(away, away) > 1e-6 ? away : -_p->look().forward(), delta, 8.0);
        _body.key(engine::Key::W, true);
        return;
    }
    const bool target = grave_under_aim(*_p);
    if (target) _rec_hit = true;
    const double near = t < 8.0 ? 2.2 : 1.1;
    if (fl > near && !target) {
        _body.turn_to(flat, delta, 6.0);
        _body.pitch_to(std::atan2(glm::dot(aim, up), fl), delta, 3.0);
        _body.key(engine::Key::W, true);
        _body.mouse(false);
        _mode_check_t += delta;
        if (_mode_check_t >= 0.6) {
            _mode_check_t = 0.0;
            if (glm::distance(me, _mode_last_pos) < 0.2 && _body.jump()) ++stats["jumps"];
            _mode_last_pos = me;
        }
        return;
    }
    _body.key(engine::Key::W, false);
    const bool aimed = _body.turn_aim(aim, delta);
    const bool on = aimed && grave_under_aim(*_p);
    _body.mouse(on);
    if (on) _rec_hit = true;
}

Bot::RecTool Bot::_rec_tool_for(const glm::dvec3& grave, int block) {
    const std::string_view kind = Items::required_kind(block);
    if (kind.empty() || _crafter.tool_for(block) >= 0) return RecTool::READY;
    if (glm::distance(_rec_tool_at, grave) > OWN_NEAR) {
        _rec_tool_at = grave;
        _rec_tool_errands = 0;
    }
    if (_rec_tool_errands >= TOOL_ERRANDS_MAX) return RecTool::NONE;
    const int serial = _serial;
    _body.mouse(false);
    if (!_builder->make_tool(std::string(kind))) return RecTool::NONE;
    if (_crafter.tool_for(block) >= 0) return RecTool::READY;
    if (_serial == serial) return RecTool::NONE;
    // The errand (wood for the sticks, the walk to the work table) has begun;
    // the ladder's grave rung brings the bot back when it is done.
    ++_rec_tool_errands;
    log_once("rectool", engine::strf("тело под «%s», а копать нечем - сначала добуду инструмент",
                                     std::string(Vox::name(BlockId(block))).c_str()),
             60.0);
    return RecTool::AWAY;
}
