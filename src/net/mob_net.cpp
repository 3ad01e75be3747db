#include "net/mob_net.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/net/net_transport.h"
#include "engine/scene/scene_tree.h"
#include "creatures/alien_kinds.h"
#include "creatures/kvarra_spear.h"
#include "creatures/robot.h"
#include "creatures/robot_bolt.h"
#include "creatures/spider_bot.h"
#include "creatures/wolf.h"
#include "creatures/zombie.h"
#include "items/gear_rules.h"
#include "net/arms_rules.h"
#include "net/mob_hosts.h"
#include "net/net.h"
#include "creatures/head_shots.h"
#include "net/net_catalog.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "world/mirror_check.h"
#include "world/mob_link.h"
#include "world/mob_row.h"
#include "world/world.h"

using engine::NetArgs;
using engine::NetDict;
using engine::NetValue;

namespace {

constexpr int64_t ID_MAX = int64_t(1) << 40;

bool planet_ok(int64_t p) { return p >= 0 && p < Net::PLANET_COUNT; }
bool id_ok(int64_t id) { return id >= 0 && id < ID_MAX; }

// A shot or blow meets a creature this far above where it stands.
constexpr double BODY_HEIGHT = 0.5;

// The most one blow of a kind deals to a player, by the creatures' own
// numbers: a hen strikes no one, every alien's blow is capped alike (a
// Kvarra's spear within it), a gunner punches harder than it shoots.
constexpr double ALIEN = AlienTuning::DAMAGE_CAP;
constexpr std::array<double, MobNet::KIND_MAX + 1> BLOW_MAX = {
    0.0,   Zombie::ATTACK_DAMAGE, ALIEN, ALIEN, ALIEN, ALIEN, ALIEN, ALIEN, ALIEN, ALIEN, ALIEN, ALIEN, ALIEN, ALIEN,
    Wolf::BITE_DAMAGE, Robot::PUNCH_DAMAGE, std::max(Robot::PUNCH_DAMAGE, RobotBolt::DAMAGE), SpiderBot::BITE_DAMAGE,
};
static_assert(KvarraSpear::DAMAGE <= ALIEN, "a spear's blow is within the alien cap");

glm::dvec3 up_of(const glm::dvec3& p) {
    const double r = glm::length(p);
    return r > 1.0 ? p / r : glm::dvec3(0.0, 1.0, 0.0);
}

}  // namespace

MobNet::MobNet(Net& net) : _net(net) {
    using Fn = void (MobNet::*)(const NetArgs&);
    struct Row {
        std::string_view name;
        Fn fn;
        bool request;
    };
    static constexpr Row ROWS[] = {
        {"ask_mob_claim", &MobNet::_ask_claim, true}, {"push_mob", &MobNet::_push, true},
        {"ask_mob_hit", &MobNet::_ask_hit, true},     {"ask_mob_shot", &MobNet::_ask_shot, true},
        {"ask_mob_free", &MobNet::_ask_free, true},   {"ask_mob_attack", &MobNet::_ask_attack, true},
        {"mob_owner", &MobNet::_owner, false},        {"put_mob", &MobNet::_put, false},
        {"mob_sync", &MobNet::_sync, false},          {"mob_knock", &MobNet::_knock, false},
        {"mob_loot", &MobNet::_loot, false},          {"mob_gone", &MobNet::_gone, false},
        {"mob_hurt", &MobNet::_hurt, false},
    };
    for (const Row& r : ROWS) {
        const NetCatalog::Row* row = NetCatalog::find(NetCatalog::NET, r.name);
        const bool limit = row && row->limit;
        const Fn fn = r.fn;
        if (r.request)
            _net.rpc().set_handler(NetCatalog::NET, r.name, [this, fn, limit](const NetArgs& a) {
                if (_net.admit_request(limit)) (this->*fn)(a);
            });
        else
            // A client takes mob messages from its server only.
            _net.rpc().set_handler(NetCatalog::NET, r.name, [this, fn](const NetArgs& a) {
                if (_net.mode == Net::Mode::CLIENT && _from_server()) (this->*fn)(a);
            });
    }
}

bool MobNet::_from_server() const { return _net.sender_id() == engine::NetTransport::SERVER_ID; }

MobLink* MobNet::_link() const {
    if (_own_link) return _own_link;
    auto* world = dynamic_cast<World*>(_net.world_node());
    return world ? world->part<MobLink>() : nullptr;
}

bool MobNet::_peer_pos(int peer, glm::dvec3& out, int* planet) const {
    const auto it = _net.peers.find(peer);
    if (it == _net.peers.end() || !it->second.planet) return false;
    out = glm::dvec3(it->second.pos);
    if (planet) *planet = int(*it->second.planet);
    return true;
}

int MobNet::owned_by(int peer) const {
    int n = 0;
    for (const auto& [key, r] : _records) n += r.owner == peer;
    return n;
}

void MobNet::_erase(const Key& key) {
    _records.erase(key);
    _rows.erase(key);
}

// --- server ------------------------------------------------------------------

void MobNet::_ask_claim(const NetArgs& a) {
    const int from = _net.sender_id();
    const int64_t planet = a[0].as_int(-1), id = a[1].as_int(-1), kind = a[2].as_int(-1);
    const glm::dvec3 pos(a[3].as_vector());
    if (!planet_ok(planet) || !id_ok(id) || kind < 0 || kind > KIND_MAX || !mob_point_ok(pos)) return;
    const Key key{int(planet), id};
    // Judged by the server's own record of the claimer: a mob of another
    // planet or far from its player is none of its making. The planet is
    // the one it last asked the world of; its place counts once it has
    // reported one on that planet (just landed, the place is the old one's).
    glm::dvec3 at;
    int home = -1;
    if (_peer_pos(from, at, &home)) {
        const auto st = _net.states.find(from);
        const bool placed_here = st != _net.states.end() && st->second.size() > 5 && st->second[5].as_int(-1) == planet;
        if (home != planet || (placed_here && !(glm::distance(at, pos) <= CLAIM_REACH))) {
            _net.send(from, "mob_gone", {NetValue(planet), NetValue(id)});
            return;
        }
    }
    if (const auto d = _dead.find(key); d != _dead.end()) {
        if (d->second.for_good || _net.now() - d->second.t < MOB_RESPAWN) {
            _net.send(from, "mob_gone", {NetValue(planet), NetValue(id)});
            return;
        }
        _dead.erase(d);
    }
    if (const auto r = _records.find(key); r != _records.end()) {
        _net.send(from, "mob_owner", {NetValue(planet), NetValue(id), NetValue(int64_t(r->second.owner))});
        return;
    }
    if (owned_by(from) >= OWN_CAP) return;
    Record rec;
    rec.kind = int(kind);
    rec.hp = kind == MOB_CHICKEN ? int(std::clamp<int64_t>(a[4].as_int(1), 1, HP_MAX)) : MOB_HP[size_t(kind)];
    rec.full_hp = rec.hp;
    rec.owner = from;
    rec.pos = pos;
    rec.born = _net.now();
    _records[key] = rec;
    _net.send(from, "mob_owner", {NetValue(planet), NetValue(id), NetValue(int64_t(from))});
    for (const auto& [peer, e] : _net.peers)
        if (peer != from)
            _net.send(peer, "put_mob", {NetValue(planet), NetValue(id), NetValue(kind), NetValue(glm::vec3(pos)),
                                        NetValue(int64_t(from))});
}

void MobNet::_push(const NetArgs& a) {
    const NetDict* batch = a[0].dict();
    if (!batch) return;
    const int from = _net.sender_id();
    glm::dvec3 here;
    int home = 0;
    _peer_pos(from, here, &home);
    MobRow row;
    for (size_t k = 0; k < batch->size(); ++k) {
        if (!batch->keys[k].is(engine::NetKind::Int)) continue;
        const int64_t id = batch->keys[k].as_int();
        // The sender's own planet first: the same id may live on others.
        for (int n = 0; n < Net::PLANET_COUNT; ++n) {
            const Key key{(home + n) % Net::PLANET_COUNT, id};
            const auto r = _records.find(key);
            if (r == _records.end() || r->second.owner != from) continue;
            if (!MobRow::read(batch->values[k], row)) break;
            r->second.pos = row.pos;
            _rows[key] = row.value();
            break;
        }
    }
}

bool MobNet::_wolf_guards(int planet, int peer, const glm::dvec3& at) const {
    for (const auto& [key, r] : _records)
        if (key.first == planet && r.kind == MOB_WOLF && r.owner == peer && glm::length(r.pos - at) <= WOLF_GUARD)
            return true;
    return false;
}

const MobNet::Record* MobNet::_guard_at(int planet, int peer, const glm::dvec3& from) const {
    const Record* best = nullptr;
    double best_d = SOURCE_SLACK;
    for (const auto& [key, r] : _records) {
        if (key.first != planet || r.owner != peer || (r.kind != MOB_GUARD && r.kind != MOB_GUNNER)) continue;
        const double d = glm::distance(r.pos, from);
        if (d <= best_d) best_d = d, best = &r;
    }
    return best;
}

const MobNet::Record* MobNet::_source_near(int planet, int peer, const glm::dvec3& from) const {
    const Record* best = nullptr;
    double best_d = SOURCE_REACH;
    for (const auto& [key, r] : _records) {
        // A hen beside the wolf that bit is no source: only kinds that strike.
        if (key.first != planet || r.owner != peer || !(BLOW_MAX[size_t(std::clamp(r.kind, 0, KIND_MAX))] > 0.0)) continue;
        const double d = glm::distance(r.pos, from);
        if (d <= best_d) best_d = d, best = &r;
    }
    return best;
}

const MobNet::Record* MobNet::_source_at(int planet, int peer, const glm::dvec3& from, int kind) const {
    const Record* best = nullptr;
    double best_d = SOURCE_SLACK;
    for (const auto& [key, r] : _records) {
        if (key.first != planet || r.owner != peer || r.kind != kind) continue;
        const double d = glm::distance(r.pos, from);
        if (d <= best_d) best_d = d, best = &r;
    }
    return best;
}

void MobNet::_ask_hit(const NetArgs& a) {
    const int from = _net.sender_id();
    const Key key{int(a[0].as_int(-1)), a[1].as_int(-1)};
    const int64_t amount = a[2].as_int(0);
    const auto r = _records.find(key);
    if (amount <= 0 || r == _records.end()) return;
    glm::dvec3 at;
    const bool near = _peer_pos(from, at) && glm::length(at - r->second.pos) <= HIT_REACH;
    // A wolf's owner reports the bites of its wolves on hens far from itself.
    if (!near && !(r->second.kind == MOB_CHICKEN && _wolf_guards(key.first, from, r->second.pos))) return;
    apply_damage(key, int(std::min<int64_t>(amount, HIT_MAX)), from);
}

void MobNet::_ask_shot(const NetArgs& a) {
    const int from = _net.sender_id();
    const Key key{int(a[0].as_int(-1)), a[1].as_int(-1)};
    const int64_t dmg = a[2].as_int(0);
    const auto r = _records.find(key);
    if (dmg <= 0 || r == _records.end()) return;
    const Record& rec = r->second;
    const glm::dvec3 body = rec.pos + up_of(rec.pos) * BODY_HEIGHT;
    // A gun of the shooter's bag copy, charged, within its range of the mob
    // from where the server has the shooter, the mob in its sight; a guard
    // robot also takes its own bolt struck back by a saber.
    int64_t most = 0;
    if (const std::optional<double> power = _net.arms().shot_power(from, key.first, body)) {
        // A head shot asks for the kill: a weak creature dies of it, as the
        // shooter's own rule has it; a strong one takes twice the shot.
        const bool weak = rec.full_hp < int(HeadShots::HEAD_BOSS_HP);
        most = dmg >= HeadShots::KILL && weak ? int64_t(rec.hp) : std::min<int64_t>(int64_t(*power), SHOT_DAMAGE_MAX);
    } else if (_reflects(from, key.first, rec)) {
        most = int64_t(ArmsRules::REFLECTED_DAMAGE);
    }
    if (most <= 0) return;
    apply_damage(key, int(std::clamp<int64_t>(dmg, 1, most)), from);
}

bool MobNet::_reflects(int from, int planet, const Record& rec) {
    if (rec.kind != MOB_GUARD && rec.kind != MOB_GUNNER && rec.kind != MOB_SPIDER) return false;
    const engine::Json* acc = _net.record_of(from);
    int at_planet = -1;
    glm::dvec3 feet;
    if (!acc || !ArmsRules::holds_saber(*acc) || !_net.recorded_place(from, at_planet, feet) || at_planet != planet)
        return false;
    return glm::distance(feet, rec.pos) <= BOLT_REACH && _net.arms().trigger_paced(from, GearRules::SABER_INTERVAL);
}

bool MobNet::kill_pays(const Key& key, const Record& rec, int hitter) {
    if (_net.now() - rec.born < KNOWN_ALIVE || !MobHosts::hosts(key.first, rec.kind)) return false;
    int planet = -1;
    glm::dvec3 feet;
    const bool near = _net.recorded_place(hitter, planet, feet) && planet == key.first &&
                      glm::distance(feet, rec.pos) <= SHOT_RANGE + ArmsRules::RANGE_SLACK;
    if (!near && !(rec.kind == MOB_CHICKEN && _wolf_guards(key.first, hitter, rec.pos))) return false;
    return _kill_pay.spend(hitter, MOB_GAIN[size_t(rec.kind)], _net.now());
}

void MobNet::apply_damage(const Key& key, int damage, int hitter) {
    const auto r = _records.find(key);
    if (r == _records.end() || damage <= 0) return;
    Record& rec = r->second;
    rec.hp -= damage;
    const NetValue planet(int64_t(key.first)), id(key.second);
    if (rec.hp > 0) {
        if (rec.owner != hitter && _net.peers.count(rec.owner)) {
            glm::dvec3 at(0.0);
            _peer_pos(hitter, at);
            _net.send(rec.owner, "mob_knock", {planet, id, NetValue(glm::vec3(at))});
        }
        return;
    }
    const int kind = rec.kind;
    // The loot the killer picks up must fit the kit it sends later: paid
    // only for a kill the server believes.
    if (kill_pays(key, rec, hitter)) _net.add_gain(hitter, MOB_GAIN[size_t(kind)]);
    _erase(key);
    _dead[key] = DeadMark{_net.now(), !(kind == MOB_CHICKEN || kind == MOB_WOLF)};
    _net.send(hitter, "mob_loot", {planet, id});
    for (const auto& [peer, e] : _net.peers)
        if (peer != hitter) _net.send(peer, "mob_gone", {planet, id});
}

void MobNet::_ask_free(const NetArgs& a) {
    const Key key{int(a[0].as_int(-1)), a[1].as_int(-1)};
    const auto r = _records.find(key);
    // Only the owner gives a mob up: any other peer could wipe every mob.
    if (r == _records.end() || r->second.owner != _net.sender_id()) return;
    _erase(key);
    _net.send(0, "mob_gone", {NetValue(int64_t(key.first)), NetValue(key.second)});
}

void MobNet::_ask_attack(const NetArgs& a) {
    const int target = int(a[0].as_int(-1));
    const double dmg = a[1].as_real(0.0);
    const glm::dvec3 from(a[2].as_vector());
    if (!_net.peers.count(target) || !std::isfinite(dmg) || !mob_point_ok(from)) return;
    // The mob stands near its victim, and its client near both, on the
    // victim's planet by the server's record.
    glm::dvec3 at;
    if (!_peer_pos(target, at) || !(glm::distance(at, from) <= Net::MOB_ATTACK_REACH)) return;
    // A guard robot's blow reaches from the server's own record of the robot:
    // a bolt claimed from beyond its flight, or a punch from afar, is refused.
    int planet = -1;
    _peer_pos(target, at, &planet);
    if (const Record* guard = _guard_at(planet, _net.sender_id(), from)) {
        const double reach = guard->kind == MOB_GUNNER ? BOLT_REACH : PUNCH_REACH;
        if (!(glm::distance(guard->pos, at) <= reach)) return;
    }
    // A spear comes only from a Kvarra the sender drives, where the server
    // last saw it, at prey no farther than a spear reaches.
    if (a[3].as_int(0) == 2) {
        const Record* thrower = _source_at(planet, _net.sender_id(), from, MOB_KVARRA);
        if (!thrower || !(glm::distance(thrower->pos, at) <= SPEAR_REACH)) return;
    } else if (const Record* worm = _source_at(planet, _net.sender_id(), from, MOB_SAND_WORM)) {
        if (!(glm::distance(worm->pos, at) <= WORM_REACH)) return;
    }
    // Any blow comes from a mob the sender runs, standing where the blow
    // says by the server's record, with the victim in its sight (a spear
    // flies in an arc and is judged by its reach alone).
    const Record* source = _source_near(planet, _net.sender_id(), from);
    if (!source) return;
    const double most = BLOW_MAX[size_t(std::clamp(source->kind, 0, KIND_MAX))];
    if (a[3].as_int(0) != 2 && !_net.arms().in_sight(planet, source->pos, at + up_of(at) * BODY_HEIGHT)) return;
    if (!_net.may_hurt(_net.sender_id(), target, Net::OBJECT_RANGE, Net::Blow::MOB)) return;
    _net.send(target, "mob_hurt", {NetValue(std::clamp(dmg, 0.0, std::min(ATTACK_MAX, most))), NetValue(glm::vec3(from)),
                                   NetValue(std::clamp<int64_t>(a[3].as_int(0), 0, 2))});
}

void MobNet::hand_off() {
    for (auto& [key, rec] : _records) {
        int best = -1;
        double best_d = std::numeric_limits<double>::infinity();
        glm::dvec3 at;
        int planet = -1;
        if (_net.peers.count(rec.owner) && _peer_pos(rec.owner, at, &planet) && planet == key.first) {
            best = rec.owner;
            best_d = glm::length(at - rec.pos);
        }
        for (const auto& [peer, e] : _net.peers) {
            if (peer == rec.owner || !_peer_pos(peer, at, &planet) || planet != key.first) continue;
            const double d = glm::length(at - rec.pos);
            if (d < best_d - HAND_MARGIN) {
                best = peer;
                best_d = d;
            }
        }
        if (best < 0 || best == rec.owner) continue;
        rec.owner = best;
        _net.send(0, "mob_owner", {NetValue(int64_t(key.first)), NetValue(key.second), NetValue(int64_t(best))});
    }
}

void MobNet::prune_dead() {
    const double t = _net.now();
    std::erase_if(_dead, [t](const auto& e) { return !e.second.for_good && t - e.second.t >= MOB_RESPAWN; });
    if (_dead.size() <= DEAD_MAX) return;
    // Forget the longest dead down to nine tenths, so the sort runs seldom.
    std::vector<std::pair<double, Key>> by_age;
    by_age.reserve(_dead.size());
    for (const auto& [key, mark] : _dead) by_age.emplace_back(mark.t, key);
    const size_t drop = _dead.size() - DEAD_MAX * 9 / 10;
    std::nth_element(by_age.begin(), by_age.begin() + std::ptrdiff_t(drop), by_age.end());
    for (size_t k = 0; k < drop; ++k) _dead.erase(by_age[k].second);
}

void MobNet::server_tick(bool hand) {
    if (hand) {
        hand_off();
        prune_dead();
    }
    if (_rows.empty() || _net.peers.empty()) return;
    // Each peer gets its own planet's rows: ids repeat across planets.
    std::array<NetDict, Net::PLANET_COUNT> by_planet;
    for (const auto& [key, row] : _rows) {
        by_planet[size_t(key.first)].keys.emplace_back(key.second);
        by_planet[size_t(key.first)].values.push_back(row);
    }
    for (const auto& [peer, e] : _net.peers) {
        const size_t p = size_t(std::clamp<int64_t>(e.planet.value_or(0), 0, Net::PLANET_COUNT - 1));
        if (!by_planet[p].empty()) _net.send(peer, "mob_sync", {NetValue(by_planet[p])});
    }
}

// --- client ------------------------------------------------------------------

void MobNet::client_tick() {
    MobLink* link = _link();
    if (!link) return;
    NetDict batch = link->collect_mob_states();
    if (!batch.empty()) _net.send(engine::NetTransport::SERVER_ID, "push_mob", {NetValue(std::move(batch))});
}

void MobNet::_owner(const NetArgs& a) {
    MobLink* link = _link();
    if (!link || a[0].as_int(-1) != link->mob_planet()) return;
    link->set_mob_owner(a[1].as_int(-1), a[2].as_int(-1) == _net.local_id());
}

void MobNet::_put(const NetArgs& a) {
    MobLink* link = _link();
    const int64_t planet = a[0].as_int(-1), kind = a[2].as_int(-1);
    const glm::dvec3 pos(a[3].as_vector());
    if (!link) return;
    if (!planet_ok(planet) || !id_ok(a[1].as_int(-1)) || kind < 0 || kind > KIND_MAX || !MirrorCheck::point(pos)) {
        if (auto* world = dynamic_cast<World*>(_net.world_node())) world->warn_net_row("mob");
        return;
    }
    link->spawn_net_mob(int(planet), a[1].as_int(), int(kind), pos, a[4].as_int(-1) == _net.local_id());
}

void MobNet::_sync(const NetArgs& a) {
    MobLink* link = _link();
    if (const NetDict* batch = a[0].dict(); link && batch) link->apply_mob_sync(*batch);
}

void MobNet::_knock(const NetArgs& a) {
    MobLink* link = _link();
    const glm::dvec3 from(a[2].as_vector());
    if (!link || a[0].as_int(-1) != link->mob_planet() || !mob_point_ok(from)) return;
    link->mob_knock(a[1].as_int(-1), from);
}

void MobNet::_loot(const NetArgs& a) {
    MobLink* link = _link();
    if (link && a[0].as_int(-1) == link->mob_planet()) link->mob_killed(a[1].as_int(-1));
}

void MobNet::_gone(const NetArgs& a) {
    MobLink* link = _link();
    if (link && a[0].as_int(-1) == link->mob_planet()) link->remove_net_mob(a[1].as_int(-1));
}

void MobNet::_hurt(const NetArgs& a) {
    engine::SceneTree* tree = _net.tree();
    engine::Node* scene = tree ? tree->current_scene() : nullptr;
    auto* hero = scene ? dynamic_cast<Player*>(scene->find_child("Player")) : nullptr;
    double dmg = a[0].as_real(0.0);
    const glm::dvec3 from(a[1].as_vector());
    if (!hero || !std::isfinite(dmg) || !mob_point_ok(from)) return;
    dmg = std::clamp(dmg, 0.0, ATTACK_MAX);
    const int64_t fx = a[2].as_int(0);
    // A spear's hurt goes through the hero's own spear rule (its shield, its cause).
    if (fx == 2) hero->life().spear_hit(dmg, from);
    else hero->life().take_damage(dmg, from);
    if (fx == 1) hero->life().apply_slow(2.5);
}

void MobNet::clear() {
    _records.clear();
    _dead.clear();
    _rows.clear();
}
