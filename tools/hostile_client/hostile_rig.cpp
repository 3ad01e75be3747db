#include "hostile_rig.h"

#include <time.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "net/block_view.h"
#include "net/net_catalog.h"
#include "net/server_block_view.h"
#include "planet/geom.h"

using engine::NetArgs;
using engine::NetValue;

namespace {

// Every answer an attack may look at; the peers' own handling of them is
// not needed, they have no world.
constexpr std::string_view ANSWERS[] = {
    "claim_denied", "put_block", "world_chunk_edits", "put_prop", "take_prop", "put_prop_state", "cracked_add",
    "chest_state", "chest_taken", "chest_spill", "put_plant", "put_drop", "drop_gone", "drop_taken", "put_lamp",
    "put_corpse", "corpse_loot", "z2_corpse_info", "z2_bolt", "pvp_hurt", "mob_hurt", "put_kit", "rejected"};

void sleep_ms(int ms) {
    struct timespec ts{0, long(ms) * 1000000L};
    nanosleep(&ts, nullptr);
}

}  // namespace

int HostilePeer::count(std::string_view name) const {
    return int(std::count_if(got.begin(), got.end(), [&](const auto& g) { return g.first == name; }));
}

const NetArgs* HostilePeer::last(std::string_view name) const {
    for (auto it = got.rbegin(); it != got.rend(); ++it)
        if (it->first == name) return &it->second;
    return nullptr;
}

std::vector<const NetArgs*> HostilePeer::all(std::string_view name) const {
    std::vector<const NetArgs*> out;
    for (const auto& [m, a] : got)
        if (m == name) out.push_back(&a);
    return out;
}

HostileRig::HostileRig(std::string host, int port, std::filesystem::path dir)
    : _host(std::move(host)), _port(port), _dir(std::move(dir)) {}

HostileRig::~HostileRig() {
    for (auto& p : _peers)
        if (p->net && !p->gone) p->net->leave();
    run(0.2);
}

HostilePeer* HostileRig::join(const std::string& home, const std::string& nick) {
    _peers.push_back(std::make_unique<HostilePeer>());
    HostilePeer& p = *_peers.back();
    p.nick = nick;
    Net::Config config;
    config.user_dir = _dir / home;
    std::filesystem::create_directories(config.user_dir);
    p.net = static_cast<Net*>(p.tree.root()->add_child(std::make_unique<Net>(std::move(config))));
    for (std::string_view m : ANSWERS)
        p.net->rpc().set_handler(NetCatalog::NET, m,
                                 [&p, m](const NetArgs& a) { p.got.emplace_back(std::string(m), a); });
    p.net->rpc().set_handler(NetCatalog::SKIN_NET, "skin_of",
                             [&p](const NetArgs& a) { p.got.emplace_back("skin_of", a); });
    p.net->connected.connect([&p] { p.welcomed = true; });
    p.net->disconnected.connect([&p] { p.gone = true; });
    p.net->connect_failed.connect([&p](const std::string&) { p.gone = true; });
    if (!p.net->join(_host, _port, nick)) return nullptr;
    for (int k = 0; k < 500 && !p.welcomed && !p.gone; ++k) run(0.01);
    return p.welcomed ? &p : nullptr;
}

void HostileRig::leave(HostilePeer& p) {
    if (!p.gone) p.net->leave();
    p.gone = true;
}

void HostileRig::run(double seconds) {
    const int frames = std::max(1, int(seconds / 0.01 + 0.5));
    for (int f = 0; f < frames; ++f) {
        for (auto& p : _peers)
            if (!p->gone || p->net->mode != Net::Mode::OFF) p->tree.frame(0.01);
        sleep_ms(10);
    }
}

void HostileRig::send(HostilePeer& p, std::string_view name, NetArgs args) {
    p.net->send(engine::NetTransport::SERVER_ID, name, std::move(args));
}

void HostileRig::skin(HostilePeer& p, int code) {
    p.net->rpc().call(engine::NetTransport::SERVER_ID, NetCatalog::SKIN_NET, "ask_skin", {NetValue(int64_t(code))});
}

void HostileRig::push(HostilePeer& p, const glm::dvec3& at, int planet) {
    p.at = at;
    const glm::dvec3 up = glm::normalize(at);
    send(p, "push", {NetValue(glm::vec3(at)), NetValue(glm::vec3(landing_north())), NetValue(glm::vec3(up)),
                     NetValue(int64_t(0)), NetValue(int64_t(-1)), NetValue(int64_t(planet))});
}

glm::dvec3 HostileRig::_surface(const glm::dvec3& dir_in) {
    const glm::dvec3 dir = glm::normalize(dir_in);
    if (!_blocks)
        for (auto& p : _peers)
            if (p->welcomed && !_blocks) _blocks = std::make_unique<ServerBlockView>(p->net->world_seed, _no_edits);
    if (_blocks)
        for (int y = Geom::LAYERS - 2; y > 0; --y)
            if (!block_passable(block_at_point(*_blocks, 0, dir * (Geom::layer_radius(y) + 0.5))))
                return dir * (Geom::layer_radius(y + 1) + 0.02);
    return dir * (Geom::layer_radius(Geom::GROUND) + 1.0);
}

glm::dvec3 HostileRig::ground(double east_m, double north_m, double up_m) {
    const glm::dvec3 flat = SpawnGuard::dir() * Geom::RADIUS + landing_east() * east_m + landing_north() * north_m;
    const glm::dvec3 feet = _surface(flat);
    return feet + glm::normalize(feet) * up_m;
}

void HostileRig::walk(const std::vector<HostilePeer*>& peers, const std::vector<glm::dvec3>& to) {
    // A fresh login's first row stands in the landing point's column, where
    // it comes nearest the goal.
    const double edge = Net::SPAWN_GUARD_SIDE / 2.0 - 2.0;
    double longest = 0.0;
    std::vector<glm::dvec3> from;
    for (size_t k = 0; k < peers.size(); ++k) {
        if (glm::length(peers[k]->at) == 0.0) {
            const glm::dvec3 flat = to[k] - SpawnGuard::dir() * glm::dot(to[k], SpawnGuard::dir());
            push(*peers[k], ground(std::clamp(glm::dot(flat, landing_east()), -edge, edge),
                                   std::clamp(glm::dot(flat, landing_north()), -edge, edge)));
            run(0.1);
        }
        from.push_back(peers[k]->at);
        longest = std::max(longest, glm::distance(from[k], to[k]));
    }
    const double seconds = longest / WALK_SPEED;
    for (double t = 0.0; t < seconds; t += 1.0 / 15.0) {
        for (size_t k = 0; k < peers.size(); ++k) {
            const double d = glm::distance(from[k], to[k]);
            const double s = d > 0.0 ? std::min(1.0, t * WALK_SPEED / d) : 1.0;
            push(*peers[k], s >= 1.0 ? to[k] : _surface(from[k] + (to[k] - from[k]) * s));
        }
        run(1.0 / 15.0);
    }
    for (size_t k = 0; k < peers.size(); ++k) push(*peers[k], to[k]);
    run(0.2);
}

glm::dvec3 landing_east() {
    const glm::dvec3 u = SpawnGuard::dir();
    glm::dvec3 ref(0.0, 1.0, 0.0);
    if (std::abs(glm::dot(u, ref)) > 0.95) ref = glm::dvec3(1.0, 0.0, 0.0);
    return glm::normalize(glm::cross(ref, u));
}

glm::dvec3 landing_north() { return glm::cross(SpawnGuard::dir(), landing_east()); }

glm::dvec3 landing_ground(double east_m, double north_m, double up_m) {
    const glm::dvec3 u = SpawnGuard::dir();
    const double ground = Geom::layer_radius(Geom::GROUND) + 1.0;
    const glm::dvec3 flat = u * ground + landing_east() * east_m + landing_north() * north_m;
    return glm::normalize(flat) * (ground + up_m);
}
