#pragma once
// What the online layer applies to the World's mobs when the server speaks:
// rows of the mobs others own, owner changes, mobs another client claimed,
// removals, kills and knocks; and the rows of the mobs this client owns,
// collected every client tick. The creatures part implements it; Net finds
// it among the World's parts and names no creature.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/net/net_value.h"

class MobLink {
public:
    virtual ~MobLink() = default;
    // The planet whose mobs these are (the World's active planet).
    virtual int mob_planet() const = 0;
    // id -> [position, forward, up, act] of every owned, unheld mob.
    virtual engine::NetDict collect_mob_states() = 0;
    virtual void apply_mob_sync(const engine::NetDict& batch) = 0;
    virtual void set_mob_owner(int64_t id, bool mine) = 0;
    virtual void spawn_net_mob(int planet, int64_t id, int kind, const glm::dvec3& pos, bool mine) = 0;
    virtual void remove_net_mob(int64_t id) = 0;
    virtual void mob_killed(int64_t id) = 0;
    virtual void mob_knock(int64_t id, const glm::dvec3& from) = 0;
};
