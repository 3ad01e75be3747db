// Landing pods: an armed bot races for every falling shuttle it sees,
// shoots rivals standing at the spot and takes the wreck apart once it lies
// there.
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_slug.h"
#include "engine/core/log.h"
#include "net/net.h"
#include "player/player.h"
#include "structures/crashed_pod.h"
#include "structures/falling_pod.h"
#include "world/world.h"

namespace {

constexpr double POD_EVERY = 2.0;
constexpr double REPLACE_AFTER = 90.0;
constexpr double POD_MAX_AGE = 600.0;
constexpr double WRECK_NEAR = 25.0;
constexpr double GUN_RANGE = 55.0;
constexpr double GUN_COVER_HP = 12.0;

}  // namespace

void Bot::_pod_tick(double delta) {
    _pod_check -= delta;
    if (_pod_check > 0.0) return;
    _pod_check = POD_EVERY;
    if (_o.offline || !_world || !_p) return;
    // The server shares every crash: each shuttle falling on this planet is
    // a node of the bot's own world (rows for other planets never become one).
    const double unix_now = _links.unix_clock();
    for (engine::Node* n : _world->children()) {
        auto* pod = dynamic_cast<FallingPod*>(n);
        if (!pod || n->is_queued_for_deletion()) continue;
        // Seen by the node itself: a new shuttle may reuse a freed one's memory.
        std::erase_if(_pod_nodes, [](const engine::NodeRef& r) { return !r.get(); });
        bool seen = false;
        for (const engine::NodeRef& r : _pod_nodes) seen = seen || r.get() == n;
        if (seen) continue;
        _pod_nodes.emplace_back(n);
        if (glm::dot(pod->target, pod->target) < 1.0) continue;
        const std::string key = engine::strf("%s-%d", BotSlug::of(_o.bot_name).c_str(), int(unix_now));
        _pod_seen.insert(key);
        _pod_notice(pod->target, key);
    }
}

void Bot::_pod_notice(const glm::dvec3& spot, const std::string& key) {
    const double d = _p ? glm::distance(_p->position_d(), spot) : 0.0;
    if (!_gun_ready()) {
        _log_once("pod_unarmed", engine::strf("вижу падающий челнок в %.0f м - без бластера за него не бьюсь", d),
                  300.0);
        return;
    }
    if (_mode == "gun" || (_pod_target && _now - _pod_t < REPLACE_AFTER)) return;
    _pod_target = true;
    _pod_pos = spot;
    _pod_t = _now;
    _pod_key = key;
    _log(engine::strf("вижу падающий челнок в %.0f м - иду биться за него", d));
}

engine::Node* Bot::_wreck_at(const glm::dvec3& at, double r) const {
    if (!_world) return nullptr;
    for (engine::Node* n : _world->children()) {
        auto* w = dynamic_cast<CrashedPod*>(n);
        if (w && !n->is_queued_for_deletion() && glm::distance(w->object_position(), at) <= r) return n;
    }
    return nullptr;
}

void Bot::_pod_lost() {
    if (!_pod_target) return;
    if (engine::Node* w = _wreck_at(_pod_pos, WRECK_NEAR)) _wreck_skip.emplace_back(w, _now + 1800.0);
    _log("ОТЧЁТ: отступаю от челнока - не отбил");
    _pod_target = false;
}

bool Bot::_pod_step() {
    if (!_pod_target || !_p) return false;
    const double age = _now - _pod_t;
    if (age > POD_MAX_AGE) {
        _pod_target = false;
        return false;
    }
    if (!_gun_ready() || _p->health() < GUN_COVER_HP || _p->hunger() < 6.0) return false;
    if (engine::Node* w = _wreck_at(_pod_pos, WRECK_NEAR)) {
        bool skip = static_cast<CrashedPod*>(w)->_burned;
        for (const auto& [ref, until] : _wreck_skip) skip = skip || (ref.get() == w && until > _now);
        if (skip) {
            _pod_target = false;
            return false;
        }
        // Taking the wreck apart is the state "wreck" of the wreck handler.
        _goto(static_cast<CrashedPod*>(w)->object_position(), "wreck", 3.0);
        return true;
    }
    if (age > REPLACE_AFTER) {
        _pod_target = false;
        return false;
    }
    if (glm::distance(_p->position_d(), _pod_pos) > 8.0) {
        _goto(_pod_pos, "", 6.0);
        return true;
    }
    _enter("rest");
    return true;
}

bool Bot::_pod_scan(double delta) {
    _pod_scan_t -= delta;
    if (_pod_scan_t > 0.0 || !_pod_target || !_mode.empty() || !_gun_ready() || !_p) return false;
    _pod_scan_t = 0.5;
    const glm::dvec3 me = _p->position_d();
    if (glm::distance(me, _pod_pos) > POD_ZONE + 20.0) return false;
    Net* net = _links.net;
    if (!net || _o.offline) return false;
    const int mine = net->local_id();
    int best = -1;
    double best_d = GUN_RANGE;
    for (const auto& [peer, e] : net->peers) {
        if (peer == mine) continue;
        const glm::dvec3 at(e.pos);
        const double d = glm::distance(at, me);
        if (d >= best_d || glm::distance(at, _pod_pos) > POD_ZONE) continue;
        if (auto ig = _gun_ignore.find(peer); ig != _gun_ignore.end() && ig->second > _now) continue;
        if (Net::in_spawn_guard(at)) continue;
        if (_o.defend_only && !_board->is_bot(e.nick)) continue;
        if (!_body_of(peer).valid()) continue;
        best = peer;
        best_d = d;
    }
    if (best < 0) return false;
    const std::string nick = net->peers.at(best).nick.empty() ? "игрок" : net->peers.at(best).nick;
    _log(engine::strf("у челнока чужой - %s (%.0f м), стреляю", nick.c_str(), best_d));
    _gun_start(_body_of(best), best, nick, "pod");
    return true;
}
