#pragma once
// The World's registry of networked mobs (`net_mobs`, mob id -> creature) and
// the World's side of the mob contract: claims sent to the server, the rows
// of the owned mobs, and the rows, owner changes, removals, kills and knocks
// the server sends back. It holds the active planet's mobs only.
#include <cstdint>
#include <functional>
#include <unordered_map>

#include <glm/vec3.hpp>

#include "creatures/net_mob.h"
#include "engine/net/net_value.h"
#include "world/mob_row.h"
#include "world/object_net.h"

class MobRegistry {
public:
    static engine::NetValue make_row(const NetMob& m);

    // Online when set and the net is on; the planet index the messages carry.
    ObjectNet* net = nullptr;
    std::function<int()> planet;
    bool online() const;

    // Offline: true and nothing else. Online: false when another live mob
    // holds the id (the caller drops the new one); else registers it as a
    // puppet and asks the server who owns it.
    bool claim_mob(NetMob& m, int64_t id, int kind, int hp);
    // A mob another client announced, already made by the caller.
    void add_mirrored(NetMob& m, int64_t id, bool mine);
    NetMob* find(int64_t id) const;
    size_t size() const { return _mobs.size(); }

    // `held` says which owned mobs send no rows this tick.
    engine::NetDict collect_mob_states(const std::function<bool(const NetMob&)>& held = {}) const;
    // Rows for puppets only; ids it does not hold are skipped. Answers how
    // many rows were applied.
    int apply_mob_sync(const engine::NetDict& batch);
    void set_mob_owner(int64_t id, bool mine);
    void remove_net_mob(int64_t id);
    void mob_killed(int64_t id);
    void mob_knock(int64_t id, const glm::dvec3& from);

    // Requests of the mobs themselves.
    void report_hit(const NetMob& m, int amount, bool shot);
    void release(const NetMob& m);
    // Online: the player body a mob simulated here goes for; none offline.
    std::optional<ObjectNet::PlayerBody> nearest_body(const glm::dvec3& at) const;
    // A blow of a mob simulated here on another player (a peer id), which
    // the server passes on to that player; effect 1 slows, 2 is a spear's.
    void attack_player(int peer, double damage, const glm::dvec3& from, int effect = 0);

    // Forgets mobs that are gone from the world; every planet change clears it.
    // An owner that frees its mobs itself calls `forget` for each first: the
    // rows and removals the server sends later must not reach freed memory.
    void sweep();
    void forget(const NetMob& m);
    void clear() { _mobs.clear(); }

private:
    std::unordered_map<int64_t, NetMob*> _mobs;
};
