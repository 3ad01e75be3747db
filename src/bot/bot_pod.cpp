// Landing pods: an armed bot races for every falling shuttle it sees,
// shoots rivals standing at the spot and takes the wreck apart once it lies
// there. It also runs the day's landing draw itself, just before the world
// would, and asks the server for the crash; where crashes are not shared,
// bots on one machine tell each other of falling shuttles through their
// records.
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_shared.h"
#include "bot/bot_slug.h"
#include "engine/core/log.h"
#include "net/net.h"
#include "net/net_catalog.h"
#include "planet/geom.h"
#include "player/player.h"
#include "structures/crashed_pod.h"
#include "structures/falling_pod.h"
#include "structures/structures_part.h"
#include "sky/sky_part.h"
#include "world/world.h"
#include "world/world_blocks.h"

namespace {

constexpr double POD_EVERY = 2.0;
constexpr double REPLACE_AFTER = 90.0;
constexpr double POD_MAX_AGE = 600.0;
constexpr double WRECK_NEAR = 25.0;
constexpr double GUN_RANGE = 55.0;
constexpr double GUN_COVER_HP = 12.0;
// Within this of its waiting point by a falling shuttle a bot is there.
constexpr double EDGE_NEAR = 4.0;
// The bot's draw comes within the last seconds before the world's own.
constexpr double DRAW_WINDOW = 2.5;
constexpr double DRAW_NEAR = 70.0, DRAW_FAR = 160.0;
constexpr double NEXT_MIN = 180.0, NEXT_MAX = 420.0;
constexpr int64_t SEED_MAX = 100000;
constexpr double TAU = 6.283185307179586;
// Reports of other bots: fresh for two minutes, shown within 350 m.
constexpr double REPORT_AGE = 120.0;
constexpr double POD_SEE = 350.0;

bool holds(const std::vector<engine::NodeRef>& refs, const engine::Node* n) {
    for (const engine::NodeRef& r : refs)
        if (r.get() == n) return true;
    return false;
}

}  // namespace

void Bot::_pod_tick(double delta) {
    _pod_check -= delta;
    if (_pod_check > 0.0) return;
    _pod_check = POD_EVERY;
    if (_o.offline || !_world || !_p) return;
    _pod_daily();
    const bool shared = _shared_pods();
    // With shared crashes each shuttle falling on this planet is a node of
    // the bot's own world (rows for other planets never become one).
    const double unix_now = _links.unix_clock();
    std::erase_if(_pod_nodes, [](const engine::NodeRef& r) { return !r.get(); });
    std::erase_if(_pod_copies, [](const engine::NodeRef& r) { return !r.get(); });
    for (engine::Node* n : _world->children()) {
        auto* pod = dynamic_cast<FallingPod*>(n);
        if (!pod || n->is_queued_for_deletion()) continue;
        // Seen by the node itself: a new shuttle may reuse a freed one's memory.
        if (holds(_pod_nodes, n) || holds(_pod_copies, n)) continue;
        _pod_nodes.emplace_back(n);
        if (glm::dot(pod->target, pod->target) < 1.0) continue;
        const std::string key = engine::strf("%s-%lld", BotSlug::of(_o.bot_name).c_str(), (long long)unix_now);
        _pod_seen.insert(key);
        if (!shared) {
            _pod_out = PodReport{pod->target, unix_now, key};
            publish();
        }
        _pod_notice(pod->target, key);
    }
    if (!shared) _pod_reports(unix_now);
}

void Bot::_pod_reports(double unix_now) {
    for (const engine::Json& r : _board->others(_o.bot_name, server_key(), planet_index())) {
        if (!r.contains("pod") || !r["pod"].is_object()) continue;
        const engine::Json& pod = r["pod"];
        if (!pod.contains("k") || !pod["k"].is_string()) continue;
        const std::string key = pod["k"].get<std::string>();
        if (key.empty() || _pod_seen.count(key)) continue;
        _pod_seen.insert(key);
        const std::optional<glm::dvec3> spot = pod.contains("p") ? BotShared::to_v3(pod["p"]) : std::nullopt;
        const double t = pod.contains("t") && pod["t"].is_number() ? pod["t"].get<double>() : 0.0;
        if (!spot || !(unix_now - t <= REPORT_AGE) || glm::distance(*spot, _p->position_d()) > POD_SEE) continue;
        _pod_copy(*spot);
        const std::string who = r.contains("name") && r["name"].is_string() ? r["name"].get<std::string>() : "сосед";
        log(engine::strf("%s видит падающий челнок - вижу и я", who.c_str()));
        _pod_notice(*spot, key);
    }
}

bool Bot::_shared_pods() const {
    return online() && !test_unshared_pods && NetCatalog::find(NetCatalog::NET, "z2_ask_crash") != nullptr;
}

void Bot::_pod_daily() {
    if (!_world || !_p || _world->space_mode) return;
    const SkyPart* sky = _world->part<SkyPart>();
    StructuresPart* structures = _world->part<StructuresPart>();
    if (!sky || !sky->sky() || !structures) return;
    LandingPods& landing = structures->landing();
    if (landing.budget() <= 0 || landing.timer() > DRAW_WINDOW) return;
    const glm::dvec3 me = _p->position_d();
    const glm::dvec3 u = glm::normalize(me);
    const glm::dvec3 ref = std::abs(glm::dot(u, glm::dvec3(0.0, 1.0, 0.0))) > 0.95 ? glm::dvec3(1.0, 0.0, 0.0)
                                                                                    : glm::dvec3(0.0, 1.0, 0.0);
    const glm::dvec3 east = glm::normalize(glm::cross(ref, u));
    const glm::dvec3 north = glm::cross(u, east);
    const double a = _rng.randf_range(0.0, TAU);
    const double d = _rng.randf_range(DRAW_NEAR, DRAW_FAR);
    const glm::dvec3 dir = glm::normalize(me + (east * std::cos(a) + north * std::sin(a)) * d);
    // The generated surface: the column may lie beyond the loaded ground.
    const int layer = _world->surface_layer(dir);
    if (!landing.take_landing(DRAW_WINDOW, _rng.randf_range(NEXT_MIN, NEXT_MAX))) return;
    const glm::dvec3 spot = dir * (Geom::layer_radius(layer) + 1.0);
    const std::string variant = _world->profile.fauna == "arida" ? "arida" : "";
    if (_shared_pods()) {
        // The server decides whether it falls, for everyone on the planet.
        const int64_t planet = planet_index();
        static_cast<ObjectNet*>(_links.net)->ask_server("z2_ask_crash",
                               {engine::NetValue(planet), engine::NetValue(glm::vec3(spot)),
                                engine::NetValue(_rng.randi_range(1, SEED_MAX)), engine::NetValue(variant)});
        return;
    }
    _pod_spawn(spot);
}

FallingPod* Bot::_pod_spawn(const glm::dvec3& spot) {
    StructuresPart* structures = _world ? _world->part<StructuresPart>() : nullptr;
    if (!structures) return nullptr;
    const std::string variant = _world->profile.fauna == "arida" ? "arida" : "";
    return structures->landing().spawn_falling_pod(*_world, spot, variant, 0, -1);
}

void Bot::_pod_copy(const glm::dvec3& spot) {
    if (FallingPod* pod = _pod_spawn(spot)) _pod_copies.emplace_back(pod);
}

void Bot::_pod_notice(const glm::dvec3& spot, const std::string& key) {
    const double d = _p ? glm::distance(_p->position_d(), spot) : 0.0;
    if (!_gun_ready()) {
        log_once("pod_unarmed", engine::strf("вижу падающий челнок в %.0f м - без бластера за него не бьюсь", d),
                  300.0);
        return;
    }
    if (_mode == "gun" || (_pod_target && _now - _pod_t < REPLACE_AFTER)) return;
    _pod_target = true;
    _pod_pos = spot;
    _pod_t = _now;
    _pod_key = key;
    log(engine::strf("вижу падающий челнок в %.0f м - иду биться за него", d));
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
    log("ОТЧЁТ: отступаю от челнока - не отбил");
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
        // A blaster is for rivals: the wreck's guard, lying or risen, is
        // left alone as the wreck step leaves it.
        bool skip = static_cast<CrashedPod*>(w)->burned() || _wreck_guarded(*static_cast<CrashedPod*>(w));
        for (const auto& [ref, until] : _wreck_skip) skip = skip || (ref.get() == w && until > _now);
        if (skip) {
            _pod_target = false;
            return false;
        }
        // Taking the wreck apart is the state "wreck" of the wreck handler.
        _walker.go_to(static_cast<CrashedPod*>(w)->object_position(), "wreck", 3.0);
        return true;
    }
    if (age > REPLACE_AFTER) {
        _pod_target = false;
        return false;
    }
    // While it falls its spot is already the wreck's berth (the flames, the
    // guard's body thrown out beside it) and a walk in is refused: the bot
    // waits at the edge until the wreck lies there.
    if (const auto edge = _landing_edge(_pod_pos)) {
        if (glm::distance(_p->position_d(), *edge) > EDGE_NEAR) {
            _walker.go_to(*edge, "", EDGE_NEAR - 1.0);
            return true;
        }
        enter("rest");
        return true;
    }
    if (glm::distance(_p->position_d(), _pod_pos) > 8.0) {
        _walker.go_to(_pod_pos, "", 6.0);
        return true;
    }
    enter("rest");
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
        if (SpawnGuard::contains(at)) continue;
        if (_o.defend_only && !_board->is_bot(e.nick)) continue;
        if (!_body_of(peer).valid()) continue;
        best = peer;
        best_d = d;
    }
    if (best < 0) return false;
    const std::string nick = net->peers.at(best).nick.empty() ? "игрок" : net->peers.at(best).nick;
    log(engine::strf("у челнока чужой - %s (%.0f м), стреляю", nick.c_str(), best_d));
    _gun_start(_body_of(best), best, nick, "pod");
    return true;
}
