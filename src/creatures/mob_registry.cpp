/*
 * Keeps a map from ids to mobs it does not own and links it to the server. Requests go out through
 * ask_server, while the methods for incoming messages look the id up and do nothing when it is
 * unknown. net_puppet sets the direction of the rows: collect_mob_states sends mobs where it is
 * false, apply_mob_sync moves those where it is true.
 */
#include "creatures/mob_registry.h"

using engine::NetArray;
using engine::NetDict;
using engine::NetKind;
using engine::NetValue;

NetValue MobRegistry::make_row(const NetMob& m) {
    return NetValue(NetArray{NetValue(glm::vec3(m.mob_position())), NetValue(glm::vec3(m.mob_forward())),
                             NetValue(glm::vec3(m.mob_up())), NetValue(int64_t(m.net_act()))});
}

bool MobRegistry::online() const { return net && net->objects_client(); }

bool MobRegistry::claim_mob(NetMob& m, int64_t id, int kind, int hp) {
    if (!online()) return true;
    // The same mob may claim its id again. A removed mob still in the map does not count as a
    // holder, so its entry is overwritten below.
    if (NetMob* other = find(id); other && other != &m) return false;
    m.net_id = id;
    // A puppet until the server answers, so no rows go out for a mob that may belong to another
    // client.
    m.net_puppet = true;
    _mobs[id] = &m;
    net->ask_server("ask_mob_claim", {NetValue(int64_t(planet ? planet() : 0)), NetValue(id), NetValue(int64_t(kind)),
                                      NetValue(glm::vec3(m.mob_position())), NetValue(int64_t(hp))});
    return true;
}

void MobRegistry::add_mirrored(NetMob& m, int64_t id, bool mine) {
    m.net_id = id;
    m.net_puppet = !mine;
    _mobs[id] = &m;
}

NetMob* MobRegistry::find(int64_t id) const {
    const auto it = _mobs.find(id);
    if (it == _mobs.end() || it->second->mob_removed()) return nullptr;
    return it->second;
}

NetDict MobRegistry::collect_mob_states(const std::function<bool(const NetMob&)>& held) const {
    NetDict out;
    out.keys.reserve(_mobs.size());
    out.values.reserve(_mobs.size());
    for (const auto& [id, m] : _mobs) {
        if (m->mob_removed() || m->net_puppet || (held && held(*m))) continue;
        out.keys.emplace_back(id);
        out.values.push_back(make_row(*m));
    }
    return out;
}

int MobRegistry::apply_mob_sync(const NetDict& batch) {
    int applied = 0;
    MobRow row;
    for (size_t k = 0; k < batch.keys.size(); ++k) {
        if (!batch.keys[k].is(NetKind::Int)) continue;
        const auto it = _mobs.find(batch.keys[k].as_int());
        // An owned mob is simulated here, so a late row from its former owner must not pull it
        // back.
        if (it == _mobs.end() || it->second->mob_removed() || !it->second->net_puppet) continue;
        if (!MobRow::read(batch.values[k], row)) continue;
        it->second->net_aim(row.pos, row.fwd, row.up, row.act);
        ++applied;
    }
    return applied;
}

void MobRegistry::set_mob_owner(int64_t id, bool mine) {
    if (NetMob* m = find(id)) m->net_puppet = !mine;
}

// The quiet removal, without loot; mob_killed is the variant that drops it.
void MobRegistry::remove_net_mob(int64_t id) {
    const auto it = _mobs.find(id);
    if (it == _mobs.end()) return;
    NetMob* m = it->second;
    // The pointer is copied out first because erasing invalidates the iterator, and the id is
    // already gone from the map when die_and_free runs.
    _mobs.erase(it);
    if (!m->mob_removed()) m->die_and_free();
}

void MobRegistry::mob_killed(int64_t id) {
    const auto it = _mobs.find(id);
    if (it == _mobs.end()) return;
    NetMob* m = it->second;
    _mobs.erase(it);
    // A mob already gone from the world drops no loot here.
    if (m->mob_removed()) return;
    m->net_drop_loot();
    m->die_and_free();
}

void MobRegistry::mob_knock(int64_t id, const glm::dvec3& from) {
    if (NetMob* m = find(id)) m->hurt_feedback(from);
}

void MobRegistry::report_hit(const NetMob& m, int amount, bool shot) {
    // A negative id means the mob was never registered, so the server has nothing to look up.
    if (!online() || m.net_id < 0) return;
    net->ask_server(shot ? "ask_mob_shot" : "ask_mob_hit",
                    {NetValue(int64_t(planet ? planet() : 0)), NetValue(m.net_id), NetValue(int64_t(amount))});
}

void MobRegistry::release(const NetMob& m) {
    if (!online() || m.net_id < 0) return;
    net->ask_server("ask_mob_free", {NetValue(int64_t(planet ? planet() : 0)), NetValue(m.net_id)});
    const auto it = _mobs.find(m.net_id);
    // The id may meanwhile belong to a newer mob, so the entry goes only when it still points to
    // this one.
    if (it != _mobs.end() && it->second == &m) _mobs.erase(it);
}

std::optional<ObjectNet::PlayerBody> MobRegistry::nearest_body(const glm::dvec3& at) const {
    return online() ? net->nearest_body(at) : std::nullopt;
}

void MobRegistry::attack_player(int peer, double damage, const glm::dvec3& from, int effect) {
    // Peer 0 stands for the local hero, who is not reached through the server.
    if (!online() || peer == 0) return;
    net->ask_server("ask_mob_attack",
                    {NetValue(int64_t(peer)), NetValue(damage), NetValue(glm::vec3(from)), NetValue(int64_t(effect))});
}

void MobRegistry::sweep() {
    // Erasing returns the next iterator, which keeps the walk valid while entries disappear.
    for (auto it = _mobs.begin(); it != _mobs.end();) it = it->second->mob_removed() ? _mobs.erase(it) : std::next(it);
}

void MobRegistry::forget(const NetMob& m) {
    const auto it = _mobs.find(m.net_id);
    if (it != _mobs.end() && it->second == &m) _mobs.erase(it);
}
