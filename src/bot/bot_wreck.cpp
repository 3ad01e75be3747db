// Crashed shuttles: a bot that sees a wreck lying near walks up to it,
// strikes it with bare hands until it breaks open and picks up the cargo
// that spills out. A burning hero backs off first; a wreck that will not
// break within a minute is left alone for half an hour, and so is a wreck
// whose guard lies or stands by it. The loot rung that
// leads here also picks up drops and searches other bots' graves.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "engine/core/log.h"
#include "items/corpse.h"
#include "items/drop_item.h"
#include "items/pickup.h"
#include "items/hand_prop.h"
#include "player/hero_hands.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "structures/crashed_pod.h"
#include "world/world.h"

namespace {

constexpr double WRECK_SEE = 260.0;
constexpr double WRECK_HP_MIN = 8.0;
constexpr double WRECK_NEAR = 3.0;
constexpr double WRECK_GIVE_UP = 60.0;
constexpr double WRECK_AIM_UP = 0.8;
constexpr double WRECK_COLLECT_R = 7.0;
constexpr double WRECK_COLLECT_MIN = 6.0;
constexpr double WRECK_STEP_CHECK = 0.6;

bool pod_in_reach(Player& p) {
    if (!p.hands()) return false;
    const HandProp* prop = p.hands()->reach().pod_in_reach();
    return prop && prop->prop_kind() == HandProp::Kind::CRASHED_POD;
}

}  // namespace

bool Bot::_wreck_skipped(const engine::Node* pod) const {
    for (const auto& [ref, until] : _wreck_skip)
        if (ref.get() == pod && until > _now) return true;
    return false;
}

CrashedPod* Bot::_wreck_near(double r) {
    if (!_world || !_p) return nullptr;
    std::erase_if(_wreck_skip, [this](const auto& e) { return !e.first.get() || e.second <= _now; });
    CrashedPod* best = nullptr;
    double best_d = r;
    for (engine::Node* n : _world->children()) {
        auto* pod = dynamic_cast<CrashedPod*>(n);
        if (!pod || pod->burned() || pod->taken_apart() || n->is_queued_for_deletion() || _wreck_skipped(n)) continue;
        const double d = glm::distance(pod->object_position(), _p->position_d());
        if (d >= best_d || !_rad_ok(pod->object_position())) continue;
        if (_wreck_guarded(*pod)) {
            log_once(engine::strf("guard_%lld", static_cast<long long>(pod->seed())),
                      engine::strf("у обломков челнока в %.0f м охрана - с голыми руками туда не пойду", d), 600.0);
            continue;
        }
        best_d = d;
        best = pod;
    }
    return best;
}

bool Bot::_wreck_step() {
    if (!_p || _p->health() < WRECK_HP_MIN || (_night() && _o.role != "warrior")) return false;
    CrashedPod* pod = _wreck_near(WRECK_SEE);
    if (!pod) return false;
    _wreck = engine::NodeRef(pod);
    const double d = glm::distance(pod->object_position(), _p->position_d());
    log_once(engine::strf("wreck_%lld", static_cast<long long>(pod->seed())),
              engine::strf("упал челнок в %.0f м - иду разбирать обломки", d), 600.0);
    _walker.go_to(pod->object_position(), "wreck", WRECK_NEAR);
    return true;
}

void Bot::_do_wreck(double delta) {
    auto* pod = dynamic_cast<CrashedPod*>(_wreck.get());
    // The landing-pod race walks here without naming the wreck: the one at hand.
    if (!pod && !_wreck_pos_set) {
        pod = dynamic_cast<CrashedPod*>(_wreck_at(_p->position_d(), WRECK_NEAR + 3.0));
        if (!pod) {
            _body.release_all();
            return next();
        }
        _wreck = engine::NodeRef(pod);
    }
    if (!pod || pod->is_queued_for_deletion() || pod->taken_apart()) {
        _body.release_all();
        _wreck = engine::NodeRef();
        _wreck_pos_set = false;
        log("разобрал обломки челнока - подбираю, что выпало");
        _builder->start_collect(_wreck_pos, WRECK_COLLECT_R, true, WRECK_COLLECT_MIN);
        return;
    }
    _wreck_pos = pod->object_position();
    _wreck_pos_set = true;
    // A guard that came back to its post (or rose meanwhile) ends the job.
    if (_wreck_guarded(*pod)) {
        _wreck_skip.emplace_back(pod, _now + WRECK_SKIP);
        log("у челнока охрана - бросаю обломки");
        _wreck = engine::NodeRef();
        _wreck_pos_set = false;
        _body.release_all();
        return next();
    }
    if (_p->life().is_burning()) {
        _body.mouse(false);
        _body.key(engine::Key::W, false);
        _body.key(engine::Key::S, true);
        return;
    }
    _body.key(engine::Key::S, false);
    if (pod->burned() || _state_t > WRECK_GIVE_UP) {
        _wreck_skip.emplace_back(pod, _now + WRECK_SKIP);
        log("ОТЧЁТ: обломки челнока разобрать не вышло");
        _wreck = engine::NodeRef();
        _wreck_pos_set = false;
        _body.release_all();
        return next();
    }
    _crafter.hold_hand();
    const glm::dvec3 u = _body.up();
    const glm::dvec3 aim = pod->object_position() + u * WRECK_AIM_UP - _p->camera_position();
    const glm::dvec3 flat = aim - u * glm::dot(aim, u);
    _body.turn_to(flat, delta, 6.0);
    const double fl = glm::length(flat);
    _body.pitch_to(std::atan2(glm::dot(aim, u), std::max(fl, 1e-6)), delta, 3.0);
    const bool reach = pod_in_reach(*_p);
    if (!reach && fl > 1.0) {
        _body.key(engine::Key::W, true);
        _wreck_check_t += delta;
        if (_wreck_check_t >= WRECK_STEP_CHECK) {
            _wreck_check_t = 0.0;
            if (glm::distance(_p->position_d(), _wreck_check_pos) < 0.2) _body.jump();
            _wreck_check_pos = _p->position_d();
        }
    } else {
        _body.key(engine::Key::W, false);
    }
    _body.mouse(reach);
}

void Bot::_let_fall(ItemId item, bool all) {
    if (!_p || !_world) return;
    const std::vector<engine::Node*> before = _world->children();
    _p->drop_item(item, all);
    for (engine::Node* c : _world->children())
        if (dynamic_cast<DropItem*>(c) && std::find(before.begin(), before.end(), c) == before.end())
            _builder->drops().ignore(c);
}
